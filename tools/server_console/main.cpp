// palumo-server-console: what a support engineer runs to check that a client machine's plug-in
// and driver answer. See HelpText in options.cpp and README.md.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include <winpr/wlog.h>

#include "interactive.h"
#include "options.h"
#include "palumo/rdp_host.h"
#include "palumo/server/client.h"
#include "palumo/server/wts_channel.h"
#include "palumo_version.h"
#include "program_folder.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

namespace {

const char Program[] = "palumo-server-console";

// These are the exit codes HelpText lists. Usage covers both command-line and script errors, and a
// session that never started is told apart from one whose replies failed.
enum ExitStatus { Passed = 0, Failed = 1, Usage = 2, NoSession = 3 };

// The script's steps, or nothing when the lines are to be typed in.
std::optional<std::vector<Step>> LoadScript(const Options& options) {
    // Lines given with --command make up the script, and lines that yield no step are dropped. A
    // parse error is rethrown with the offending line, so the message names which one failed.
    if (!options.commands.empty()) {
        std::vector<Step> steps;
        for (const std::string& line : options.commands) {
            try {
                if (auto step = ParseLine(line)) steps.push_back(std::move(*step));
            } catch (const ScriptError& error) {
                throw ScriptError("--command '" + line + "': " + error.what());
            }
        }
        return steps;
    }
    if (options.scriptFile.empty() || options.scriptFile == "-") {
        // Without --script, standard input is read as a script only when it is not a terminal; "-"
        // reads it as a script even from a terminal.
        if (options.scriptFile.empty() && isatty(STDIN_FILENO)) return std::nullopt;
        return ParseScript(std::cin, "standard input");
    }
    std::ifstream file(options.scriptFile);
    if (!file) {
        throw ScriptError("cannot read the script " + options.scriptFile + ": " +
                          std::strerror(errno));
    }
    return ParseScript(file, options.scriptFile);
}

palumo::rdp_host::HostSettings HostSettingsFrom(const Options& options) {
    // The certificate and key default to fixed names in the program's own folder; when that folder
    // is unknown, ProgramFolder gives "" and the names resolve against the current folder.
    const std::string folder = ProgramFolder();
    return {
        options.bindAddress, options.port,
        options.certificateFile.empty() ? folder + DefaultCertificateName : options.certificateFile,
        options.privateKeyFile.empty() ? folder + DefaultPrivateKeyName : options.privateKeyFile,
        options.channels};
}

int Report(const Session& session) {
    // Prints a summary such as "3 requests, every reply as expected" or "3 requests, 1 problem
    // (see FAILED above)" and returns the matching exit status.
    std::cout << session.requests() << (session.requests() == 1 ? " request, " : " requests, ");
    if (session.problems() == 0) {
        std::cout << "every reply as expected" << std::endl;
        return Passed;
    }
    std::cout << session.problems() << (session.problems() == 1 ? " problem" : " problems")
              << " (see FAILED above)" << std::endl;
    return Failed;
}

int RunSession(const Options& options, const std::optional<std::vector<Step>>& script,
               std::ostream* replies) {
    using palumo::server::RequestChannel;
    // Declared outside the block so that the accepted session outlives the host.
    std::unique_ptr<palumo::rdp_host::RdpSession> rdp;
    {
        // One client per run: later connections are refused rather than left waiting.
        palumo::rdp_host::RdpHost host(HostSettingsFrom(options));
        std::cout << "Listening on " << options.bindAddress << ":" << host.port()
                  << ", waiting for a client" << std::endl;
        rdp = host.Accept(options.connectTimeout);
    }
    std::unique_ptr<palumo::server::WtsChannel> channel;
    try {
        // A ConnectionLost while the channels are opened becomes a SetupError, so main reports it
        // as no session, with exit status 3.
        channel = std::make_unique<palumo::server::WtsChannel>(rdp->Channels(), options.channels);
    } catch (const palumo::server::ConnectionLost& lost) {
        // The client logged on without the plug-in's channel of the kind asked for.
        throw palumo::rdp_host::SetupError(lost.what());
    }
    // A reference is kept because channel is moved into the Client below, and the session's
    // callback still has to switch the request channel.
    palumo::server::WtsChannel& channels = *channel;
    if (channels.Kind() == palumo::server::ChannelKind::Dynamic) {
        std::cout << "Client logged on; dynamic channel " << palumo::server::kDynamicChannelName
                  << " open" << std::endl;
    } else {
        std::cout << "Client logged on; channels " << NameOf(RequestChannel::Command) << " and "
                  << NameOf(RequestChannel::Data) << " open" << std::endl;
    }
    palumo::server::Client client(std::move(channel));
    Session session(
        client, [&channels](RequestChannel to) { channels.SetRequestChannel(to); }, std::cout,
        options.replyTimeout, options.repeat, replies);
    try {
        if (script) {
            for (const Step& step : *script) {
                // When Run returns false, the script ends early; the summary still counts what was
                // run.
                if (!session.Run(step)) {
                    std::cout << "Stopped: the replies can no longer be matched to the requests"
                              << std::endl;
                    break;
                }
            }
        } else {
            RunInteractive(session, STDIN_FILENO, std::cout);
        }
    } catch (const palumo::server::ConnectionLost& lost) {
        // A lost connection prints the summary for what ran but exits Failed whatever the problem
        // count.
        std::cout << "  FAILED: " << lost.what() << std::endl;
        Report(session);
        return Failed;
    }
    const int status = Report(session);
    // The client is logged off only after the summary and only on the normal path, never after a
    // lost connection.
    if (options.endSession) rdp->End();
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    try {
        // The program name is left out; ParseOptions sees only the arguments.
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << Program << ": " << error.what() << "\nTry '" << Program << " --help'."
                  << std::endl;
        return Usage;
    }
    if (options.help) {
        std::cout << HelpText(Program);
        return Passed;
    }
    if (options.version) {
        std::cout << Program << ' ' << PALUMO_VERSION << std::endl;
        return Passed;
    }
    std::optional<std::vector<Step>> script;
    try {
        // Before anyone connects: a typo in the script should not cost a session.
        script = LoadScript(options);
    } catch (const ScriptError& error) {
        std::cerr << Program << ": " << error.what() << std::endl;
        return Usage;
    }
    // The replies file is opened before any client connects, so an unwritable path costs no
    // session; without --replies, RunSession gets null.
    std::ofstream replies;
    if (!options.repliesFile.empty()) {
        replies.open(options.repliesFile);
        if (!replies) {
            std::cerr << Program << ": cannot write " << options.repliesFile << ": "
                      << std::strerror(errno) << std::endl;
            return Usage;
        }
    }
    // A client that hangs up must end in an error message, not in a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // FreeRDP's own warnings drown the console's output; WLOG_LEVEL=WARN brings them back.
    if (!std::getenv("WLOG_LEVEL")) WLog_SetLogLevel(WLog_GetRoot(), WLOG_ERROR);
    // Only a SetupError is turned into exit status 3 here; a ConnectionLost during the run is
    // handled inside RunSession.
    try {
        return RunSession(options, script, replies.is_open() ? &replies : nullptr);
    } catch (const palumo::rdp_host::SetupError& error) {
        std::cerr << Program << ": " << error.what() << std::endl;
        return NoSession;
    }
}
