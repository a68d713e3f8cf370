// palumo-driver-check: checks that an instrument driver library works with the plug-in.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "check_driver.h"
#include "check_options.h"
#include "check_report.h"
#include "palumo_version.h"
#include "watched_run.h"

namespace {

const char kProgram[] = "palumo-driver-check";

// The plug-in loads drivers by their full path only.
std::string FullPath(const std::string& path) {
    return std::filesystem::absolute(path).make_preferred().string();
}

}  // namespace

int main(int argc, char** argv) {
    CheckOptions options;
    try {
        options = ParseCheckOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << kProgram << ": " << error.what() << "\nTry '" << kProgram << " --help'.\n";
        return kUsageStatus;
    }
    if (options.help) {
        std::cout << kCheckUsage;
        return kConformantStatus;
    }
    if (options.version) {
        std::cout << kProgram << ' ' << PALUMO_VERSION << '\n';
        return kConformantStatus;
    }
    try {
        const std::string path = FullPath(options.driver);
        const auto report = [&](const std::vector<CheckRow>& rows) {
            const Report whole{path, options.limit, rows};
            if (options.json) {
                WriteJson(std::cout, whole);
            } else {
                WriteTable(std::cout, whole);
            }
            std::cout.flush();
            return IsConformant(rows) ? kConformantStatus : kNotConformantStatus;
        };
        const auto check = [&](Watcher& watcher) {
            DriverCalls calls(watcher, options.limit);
            CheckDriver(path, calls);
        };
        return RunWatched(check, options.limit, report);
    } catch (const std::exception& error) {
        std::cerr << kProgram << ": cannot check " << options.driver << ": " << error.what()
                  << '\n';
        return kUsageStatus;
    }
}
