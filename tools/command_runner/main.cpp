// palumo-run: loads the plug-in like a client would and runs command texts through its
// SimulationExecute export, printing each command and its reply.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "program_folder.h"

namespace {

const char kUsage[] =
    "Usage: palumo-run [--plugin PATH] [COMMAND...]\n"
    "\n"
    "Runs each COMMAND (for example \"Init|sim|\" or \"GetSpectralData|0|5|\") through the\n"
    "plug-in's SimulationExecute and prints \"COMMAND -> REPLY\". Without COMMANDs it reads one\n"
    "command per line from standard input. The plug-in is loaded from PATH, by default from the\n"
    "folder of this program, where the build puts it beside its drivers folder.\n"
    "\n"
    "Exit status: 0 when every reply starts with OK, 1 when one starts with ERROR, 2 on a usage\n"
    "error or when the plug-in cannot be loaded.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string pluginPath = ProgramFolder(argv[0]) + PluginFileName();
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (argument == "--plugin") {
            if (++i == argc) {
                std::cerr << "palumo-run: --plugin needs a path\n" << kUsage;
                return 2;
            }
            pluginPath = argv[i];
        } else {
            commands.push_back(argument);
        }
    }
    try {
        PluginLibrary plugin(pluginPath);
        bool allSucceeded = true;
        auto run = [&](const std::string& command) {
            const std::string reply = plugin.Execute(command);
            std::cout << command << " -> " << reply << std::endl;
            if (reply.compare(0, 2, "OK") != 0) allSucceeded = false;
        };
        if (commands.empty()) {
            for (std::string line; std::getline(std::cin, line);) run(line);
        }
        for (const std::string& command : commands) run(command);
        return allSucceeded ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "palumo-run: " << error.what() << '\n';
        return 2;
    }
}
