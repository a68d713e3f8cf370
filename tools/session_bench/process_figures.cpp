/*
 * Reads /proc/self/status line by line, taking the number after "Threads:" and "VmRSS:"; each
 * figure stays -1 when its line is missing.
 */
#include "process_figures.h"

#include <fstream>
#include <sstream>
#include <string>

ProcessFigures CurrentProcessFigures() {
    ProcessFigures figures{-1, -1};
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "Threads:") fields >> figures.threads;
        if (name == "VmRSS:") fields >> figures.residentKiB;
    }
    return figures;
}
