// palumo-run: loads the plug-in like a client would and runs command texts through its
// SimulationExecute export, printing each command and its reply.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "palumo/protocol.h"
#include "palumo_version.h"
#include "plugin_library.h"
#include "program_folder.h"

namespace {

const char kProgram[] = "palumo-run";

const char kUsageText[] =
    "Usage: palumo-run [--plugin PATH] [--strict] [--] [COMMAND...]\n"
    "\n"
    "Runs each COMMAND (for example \"Init|sim|\" or \"GetSpectralData|0|5|\") through the\n"
    "plug-in's SimulationExecute and prints \"COMMAND -> REPLY\". Each reply is the one a server\n"
    "would get over the channel, with one difference: a command without parameters may be given\n"
    "here as its bare name (\"Hello\"), which over the channel must end with \"|\" (\"Hello|\").\n"
    "Without COMMANDs it reads one command per line from standard input. Blank commands are\n"
    "skipped. The plug-in is loaded from PATH, by default from the folder of this program when\n"
    "it is there (the build and the Windows packages put it there), else from FreeRDP's add-in\n"
    "folder, where the Linux package puts it. A COMMAND that starts with \"-\" follows \"--\".\n"
    "\n"
    "  --plugin PATH   the plug-in library to load\n"
    "  --strict        exit with 1 when a reply is not OK\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 when every command ran (with --strict: and every reply started with OK),\n"
    "1 with --strict when a reply did not, 2 on a usage error or when the plug-in cannot be\n"
    "loaded.\n";

// The exit statuses the usage text lists. kUsage also covers a plug-in that cannot be loaded.
enum ExitStatus { kDone = 0, kNotOk = 1, kUsage = 2 };

struct Arguments {
    std::string pluginPath;
    bool strict = false;
    std::vector<std::string> commands;
};

// Returns kUsage, so that main can write return UsageError(...) in one step.
int UsageError(const std::string& why) {
    std::cerr << kProgram << ": " << why << "\nTry '" << kProgram << " --help'.\n";
    return kUsage;
}

// A command of nothing but spaces, tabs and CRs counts as blank, as does an empty one. This also
// catches the CR left over from CRLF input lines.
bool IsBlank(const std::string& command) {
    return command.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    arguments.pluginPath = DefaultPluginPath();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An empty argument, one not starting with "-", and every argument after "--" is a
        // command. So "-x" after "--" is run, not rejected.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            arguments.commands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsageText;
            return kDone;
        } else if (argument == "--version") {
            std::cout << kProgram << ' ' << PALUMO_VERSION << '\n';
            return kDone;
        } else if (argument == "--strict") {
            arguments.strict = true;
        } else if (argument == "--plugin") {
            // "--plugin" as the last argument moves i to argc, which is a usage error.
            if (++i == argc) return UsageError("--plugin needs a path");
            arguments.pluginPath = argv[i];
        } else {
            return UsageError("unknown option '" + argument + "'");
        }
    }
    try {
        // Loading can throw. That is caught below and exits with 2, as the usage text gives for a
        // plug-in that cannot be loaded.
        PluginLibrary plugin(arguments.pluginPath);
        bool allOk = true;
        // Blank commands are skipped. Any reply not starting with the OK status clears allOk, and
        // no later reply sets it again.
        auto run = [&](const std::string& command) {
            if (IsBlank(command)) return;
            const std::string reply = plugin.Execute(command);
            // std::endl flushes each line, so a reader on a pipe sees each reply as it comes.
            std::cout << command << " -> " << reply << std::endl;
            if (reply.compare(0, std::strlen(PALUMO_REPLY_OK), PALUMO_REPLY_OK) != 0) allOk = false;
        };
        // Standard input is read only when no command was given on the command line.
        if (arguments.commands.empty()) {
            for (std::string line; std::getline(std::cin, line);) run(line);
        }
        for (const std::string& command : arguments.commands) run(command);
        // Without --strict, replies that are not OK still exit 0.
        return arguments.strict && !allOk ? kNotOk : kDone;
    } catch (const std::exception& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return kUsage;
    }
}
