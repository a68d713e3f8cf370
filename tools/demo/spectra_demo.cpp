// palumo-demo: what a server application does with the plug-in, run locally through
// SimulationExecute on the simulated instrument: load the driver, connect, calibrate, measure a
// sample and read its spectrum at every angle.
#include <cctype>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "palumo/protocol.h"
#include "palumo_version.h"
#include "plugin_library.h"
#include "program_folder.h"
#include "spectra_table.h"

namespace {

const char kProgram[] = "palumo-demo";

const char kUsageText[] =
    "Usage: palumo-demo [--plugin PATH] [--sample White|Black|Red|Blue|Silver] [--version]\n"
    "\n"
    "Measures one sample on the simulated instrument through the plug-in and prints every\n"
    "command with its reply, then the reflectance spectra (percent) per angle as a table.\n"
    "The sample's name may be written in any case.\n"
    "\n"
    "Exit status: 0 done, 1 an unknown sample or a failed session, 2 a usage error.\n";

// The exit statuses the usage text lists.
enum ExitStatus { kDone = 0, kFailed = 1, kUsage = 2 };

// The samples the simulated instrument knows.
const char* const kSamples[] = {"White", "Black", "Red", "Blue", "Silver"};

// Joins the sample names with ", ", giving "White, Black, Red, Blue, Silver".
std::string SampleList() {
    std::string list;
    for (const char* sample : kSamples) list += (list.empty() ? "" : ", ") + std::string(sample);
    return list;
}

// The sample's own spelling, whatever the case it was given in.
std::optional<std::string> KnownSample(const std::string& name) {
    // lower takes its text by value and changes only the copy. The cast to unsigned char keeps
    // std::tolower defined for bytes above 127.
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const char* sample : kSamples) {
        // The comparison ignores case: "rEd" and "Red" both lower to "red", so "Red" is returned.
        if (lower(sample) == lower(name)) return std::string(sample);
    }
    return std::nullopt;
}

// Owns the loaded plug-in for the whole session. Each call goes through Expect, which echoes it
// and checks the reply's status.
class Session {
public:
    explicit Session(const std::string& pluginPath) : plugin_(pluginPath) {}

    // Runs a command, prints it with its reply, and returns the reply's value.
    std::string Expect(const std::string& command,
                       const std::string& expectedStatus = PALUMO_REPLY_OK) {
        const std::string reply = plugin_.Execute(command);
        std::cout << "  " << command << " -> " << reply << '\n';
        // The status is the reply up to the first separator, or the whole reply when there is
        // none. "OK|true" gives status "OK" and value "true", while "OK" alone gives the value "".
        const std::string::size_type bar = reply.find(PALUMO_SEPARATOR);
        if (reply.substr(0, bar) != expectedStatus) {
            throw std::runtime_error("unexpected reply to " + command + ": " + reply);
        }
        return bar == std::string::npos ? std::string()
                                        : reply.substr(bar + std::strlen(PALUMO_SEPARATOR));
    }

private:
    PluginLibrary plugin_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string pluginPath = DefaultPluginPath();
    std::string sample = "Red";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // --version is answered at once, before the arguments after it are looked at.
        if (argument == "--version") {
            std::cout << kProgram << ' ' << PALUMO_VERSION << '\n';
            return kDone;
        }
        // --plugin and --sample take the next argument. At the end of the list, or with any other
        // argument, the usage text is printed: to stdout with exit 0 for --help, to stderr with
        // exit 2 otherwise.
        if ((argument == "--plugin" || argument == "--sample") && i + 1 < argc) {
            (argument == "--plugin" ? pluginPath : sample) = argv[++i];
        } else {
            const bool help = argument == "--help" || argument == "-h";
            (help ? std::cout : std::cerr) << kUsageText;
            return help ? kDone : kUsage;
        }
    }
    // An unknown sample exits with 1 before the plug-in is loaded.
    const std::optional<std::string> known = KnownSample(sample);
    if (!known) {
        std::cerr << kProgram << ": no sample '" << sample << "'; the simulated instrument has "
                  << SampleList() << '\n';
        return kFailed;
    }
    // The known spelling replaces the one given, so SetOption always receives, for example, "Red".
    sample = *known;
    try {
        // The order matters: the driver is loaded before Connect, and the sample is set after
        // Calibrate and before Measure. Any unexpected reply throws and ends the run with 1.
        Session session(pluginPath);
        std::cout << "Session on the simulated instrument:\n";
        session.Expect("Hello|");
        session.Expect("Init|sim|");
        session.Expect("Connect|");
        session.Expect("GetSerialNumber|");
        session.Expect("Calibrate|");
        session.Expect("SetOption|Sample|" + sample + "|");
        // Measure must answer the value "true", not only the OK status.
        if (session.Expect("Measure|") != "true")
            throw std::runtime_error("the measurement failed");
        // std::stoi throws on a value that is not a number, and that also ends the run with 1.
        const int angles = std::stoi(session.Expect("GetAngles|"));
        std::vector<AngleSpectrum> spectra;
        for (int angle = 0; angle < angles; ++angle) {
            const std::string index = std::to_string(angle);
            // For each angle index, the angle's name is asked first and then its spectrum, so the
            // table's columns follow the instrument's angle order.
            const std::string name = session.Expect("GetAngleValue|" + index + "|");
            spectra.push_back({name, session.Expect("GetSpectralDataAll|" + index + "|")});
        }
        // Disconnect comes before the table is printed. A thrown error skips it.
        session.Expect("Disconnect|");
        std::cout << "\nReflectance of sample " << sample << " in percent:\n";
        PrintSpectraTable(std::cout, spectra);
        return kDone;
    } catch (const std::exception& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return kFailed;
    }
}
