/*
 * Turns the command-line arguments into Options and writes the help text. The arguments are walked
 * once. --help and --version end parsing at once, and --end-session is a flag. Anything not
 * starting with '-', or a lone '-', is positional. Every other argument must name a value option,
 * found by its long name after short names are mapped, whose setter checks and stores the value.
 * After the walk exactly one positional, the port, must remain, and --script and --command exclude
 * each other.
 */
#include "options.h"

#include <functional>
#include <map>

#include "script.h"
#include "text/whole_number.h"

namespace {

// The longest --connect-timeout accepted, in seconds: one hour.
constexpr unsigned long MaxConnectTimeoutS = 3600;

unsigned long Number(const std::string& option, const std::string& value, unsigned long min,
                     unsigned long max) {
    // When WholeNumber yields nothing, the error names the option and its bounds, such as
    // "--timeout takes a whole number from 1 to ..., not 'abc'".
    const auto number = palumo::text::WholeNumber<unsigned long>(value, min, max);
    if (!number) {
        throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + value + "'");
    }
    return *number;
}

palumo::server::ChannelKind Channels(const std::string& option, const std::string& value) {
    using palumo::server::ChannelKind;
    // Built once; names are matched exactly, so "Static" is refused.
    static const std::map<std::string, ChannelKind> kinds = {
        {"static", ChannelKind::Static},
        {"dynamic", ChannelKind::Dynamic},
        {"dynamic-then-static", ChannelKind::DynamicThenStatic}};
    const auto kind = kinds.find(value);
    if (kind == kinds.end())
        throw UsageError(option + " takes static, dynamic or dynamic-then-static, not '" + value +
                         "'");
    return kind->second;
}

using Setter = std::function<void(Options&, const std::string& option, const std::string& value)>;

// Options that take a value, under their long names; ShortNames maps the one-letter forms.
const std::map<std::string, Setter>& ValueOptions() {
    // Each setter gets the long option name, so range errors name the normalized option: "-t 0" is
    // reported as "--timeout takes ...". A repeated option overwrites the earlier value, except
    // --command, which collects lines in order.
    static const std::map<std::string, Setter> options = {
        {"--script",
         [](Options& o, const std::string&, const std::string& v) { o.scriptFile = v; }},
        {"--command",
         [](Options& o, const std::string&, const std::string& v) { o.commands.push_back(v); }},
        {"--timeout",
         [](Options& o, const std::string& name, const std::string& v) {
             o.replyTimeout = std::chrono::milliseconds(Number(name, v, 1, MaxReplyTimeoutMs));
         }},
        {"--connect-timeout",
         [](Options& o, const std::string& name, const std::string& v) {
             o.connectTimeout = std::chrono::seconds(Number(name, v, 1, MaxConnectTimeoutS));
         }},
        {"--repeat", [](Options& o, const std::string& name,
                        const std::string& v) { o.repeat = Number(name, v, 1, MaxRequestRepeat); }},
        {"--cert",
         [](Options& o, const std::string&, const std::string& v) { o.certificateFile = v; }},
        {"--key",
         [](Options& o, const std::string&, const std::string& v) { o.privateKeyFile = v; }},
        {"--bind", [](Options& o, const std::string&, const std::string& v) { o.bindAddress = v; }},
        {"--channels", [](Options& o, const std::string& name,
                          const std::string& v) { o.channels = Channels(name, v); }},
        {"--replies",
         [](Options& o, const std::string&, const std::string& v) { o.repliesFile = v; }},
    };
    return options;
}

// Only these four options have one-letter forms; -h is handled before the map.
const std::map<std::string, std::string> ShortNames = {
    {"-s", "--script"}, {"-c", "--command"}, {"-t", "--timeout"}, {"-n", "--repeat"}};

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // --help and --version return at once, so arguments after them are never checked, even
        // malformed ones.
        if (name == "-h" || name == "--help") {
            options.help = true;
            return options;
        }
        if (name == "--version") {
            options.version = true;
            return options;
        }
        if (name == "--end-session") {
            options.endSession = true;
            continue;
        }
        // A lone "-" counts as positional, as does any argument not starting with '-'.
        if (name.size() < 2 || name[0] != '-') {
            positional.push_back(name);
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // "--name=value" is split only for long forms, whose second character is '-'. For "-t=5"
        // the whole text is looked up and fails as an unknown option, and "--end-session=x" fails
        // the same way after the split.
        if (const std::size_t equals = name.find('=');
            name[1] == '-' && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
            inlineValue = true;
        }
        if (const auto alias = ShortNames.find(name); alias != ShortNames.end())
            name = alias->second;
        const auto option = ValueOptions().find(name);
        if (option == ValueOptions().end())
            throw UsageError("unknown option '" + arguments[i] + "'");
        if (!inlineValue) {
            // A value option given as the last argument has no value. Otherwise the next argument
            // is taken as the value even if it starts with '-': "-c -x" sends "-x".
            if (++i == arguments.size()) throw UsageError(name + " needs a value");
            value = arguments[i];
        }
        option->second(options, name, value);
    }
    // With two or more positionals the message names the second: "5000 6000" reports "6000".
    if (positional.size() != 1) {
        throw UsageError(positional.empty() ? "the port to listen on is missing"
                                            : "unexpected argument '" + positional[1] + "'");
    }
    // Port 0 is accepted and, per the help text, means any free port; the range 0 to 65535 makes
    // the cast exact.
    options.port = static_cast<std::uint16_t>(Number("the port", positional[0], 0, 65535));
    // Checked after the walk, so the order of --script and --command does not matter.
    if (!options.scriptFile.empty() && !options.commands.empty())
        throw UsageError("give either --script or --command, not both");
    return options;
}

std::string HelpText(const std::string& program) {
    // The raw strings are split around the default certificate and key names, so the help shows
    // the exact names the program looks for.
    return "Usage: " + program + R"( [OPTIONS] PORT

Checks that an RDP client's PalumoClientDriver plug-in answers. The console listens on
127.0.0.1:PORT (PORT 0: any free port), accepts one RDP client over TLS, opens the plug-in's
channels PlmCmd1 and PlmDta1, sends each request of a script on PlmCmd1 and prints the reply
that comes back on PlmDta1, checking it against what the script expects.

Connect the client to it, for example:
  xfreerdp /v:127.0.0.1:PORT /u:x /p:x /sec:tls /cert:ignore /vc:PalumoClientDriver

Where the requests come from (one of):
  -s, --script FILE        a script file; '-' reads the script from standard input
  -c, --command LINE       one script line; give it several times for several lines
  (neither)                standard input: a script when piped in, else interactive

Options:
  -t, --timeout MS         how long to wait for each reply (default 5000)
      --connect-timeout S  how long to wait for the client to connect and open the
                           channels (default 60)
  -n, --repeat N           send each request N times and print its round-trip times:
                           median and 95th percentile (like '!repeat N' in a script)
      --end-session        log the client off at the end, the normal end of a session
                           (xfreerdp then exits with code 12); without it the console
                           just closes the connection
      --cert FILE          the TLS certificate, PEM (default: )" +
           DefaultCertificateName + R"(
                           in the program's folder, made by the build)
      --key FILE           its private key, PEM (default: )" +
           DefaultPrivateKeyName + R"(
                           in the program's folder)
      --bind ADDRESS       the address to listen on (default 127.0.0.1)
      --channels KIND      the plug-in's channels to open: static (PlmCmd1 and
                           PlmDta1, the default), dynamic (PlmDvc1; the client needs
                           /dvc:PalumoClientDriver) or dynamic-then-static
      --replies FILE       also write every reply to FILE, in full and escaped, one
                           line each, for programs to read
  -h, --help               show this text
  --version                show the version

Script lines (details in tools/server_console/README.md):
  Hello|                   send, print the reply, expect nothing of it
  Hello| => OK|Hello       the reply must be exactly OK|Hello
  GetSerialNumber| =^ OK|  the reply must start with OK|
  Hello| =~ OK\|.*         the whole reply must match the regular expression
  !timeout MS  !channel command|data  !repeat N      settings for the lines below
  # comment
  Escapes: \\ \n \r \t \xHH \repeat{N}{TEXT}, and \ before punctuation (\# \! \=)

Exit status:
  0  every reply came and was as expected
  1  a reply did not come in time, was not as expected, or the client went away
  2  the command line or the script is wrong
  3  no session: cannot listen, no client came, or the client lacks the channels
)";
}
