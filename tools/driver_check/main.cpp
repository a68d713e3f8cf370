// palumo-driver-check: checks that an instrument driver library works with the plug-in.
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "check_driver.h"
#include "check_options.h"
#include "check_report.h"
#include "child_process.h"
#include "palumo_version.h"
#include "sha256.h"
#include "watched_run.h"

namespace {

const char kProgram[] = "palumo-driver-check";
// The set of checks, raised whenever one is added or changed: two reports of one driver with the
// same checker version made the same checks.
const char kCheckerVersion[] = "2";

// The plug-in loads drivers by their full path only.
std::string FullPath(const std::string& path) {
    return std::filesystem::absolute(path).make_preferred().string();
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    // The parent has one thread: the shared result of gmtime is safe here.
    const std::tm* utc = std::gmtime(&now);
    char text[sizeof "2026-12-09T05:00:00Z"];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

// A file that cannot be read is reported by the check's load row, which says why.
std::string DriverDigest(const std::string& path) {
    try {
        return FileSha256(path);
    } catch (const std::runtime_error&) {
        return "- (the file cannot be read)";
    }
}

ReportFacts Facts(const std::string& path) {
    return {kCheckerVersion, PALUMO_VERSION, DriverDigest(path), PlatformName(), UtcNow()};
}

// The checking child: what it finds goes to its parent through the pipe.
int Check(const CheckOptions& options) {
    const std::string path = FullPath(options.driver);
    return RunChecking(
        [&](Watcher& watcher) {
            DriverCalls calls(watcher, options.limit);
            CheckDriver(path, calls);
        },
        options.reportTo, options.session);
}

// The parent: starts the child and reports what it found.
int Watch(const CheckOptions& options) {
    const std::string path = FullPath(options.driver);
    const ReportFacts facts = Facts(path);
    const auto report = [&](const std::vector<CheckRow>& rows) {
        const Report whole{path, options.limit, facts, rows};
        if (options.json) {
            WriteJson(std::cout, whole);
        } else {
            WriteTable(std::cout, whole);
        }
        std::cout.flush();
        return IsConformant(rows) ? kConformantStatus : kNotConformantStatus;
    };
    return RunWatched({"--timeout", std::to_string(options.limit.count()), path}, options.limit,
                      report);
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
        std::cout << kProgram << ' ' << kCheckerVersion << " for PalumoClientDriver "
                  << PALUMO_VERSION << '\n';
        return kConformantStatus;
    }
    try {
        return options.reportTo.empty() ? Watch(options) : Check(options);
    } catch (const std::exception& error) {
        std::cerr << kProgram << ": cannot check " << options.driver << ": " << error.what()
                  << '\n';
        return kUsageStatus;
    }
}
