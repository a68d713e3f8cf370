#include "scratch_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "log/log_file.h"

#ifdef _WIN32
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

void SetTempFolderForProcess(const std::string& folder) {
#ifdef _WIN32
    // GetTempPathA reads TMP; the trailing separator is what Windows itself reports.
    _putenv_s("TMP", folder.empty() ? "" : (folder + "\\").c_str());
#else
    // An empty TMPDIR is no default: the next test's temp_directory_path() would fail on it.
    if (folder.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", folder.c_str(), 1);
    }
#endif
}

std::string MakeScratchFolder() {
    static std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "palumo-tests";
    std::filesystem::path folder;
    do {
        folder = base / std::to_string(random());
    } while (std::filesystem::exists(folder));
    std::filesystem::create_directories(folder);
    return folder.string();
}

ScratchLog::ScratchLog() : folder_(MakeScratchFolder()) { SetTempFolderForProcess(folder_); }

ScratchLog::~ScratchLog() {
    SetTempFolderForProcess("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ScratchLog::Path() const {
    return (std::filesystem::path(folder_) / kLogFileName).string();
}

std::string ScratchLog::Contents() const {
    std::ifstream file(Path(), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::vector<std::string> ScratchLog::Lines(bool stamped) const {
    static const std::regex stamp("^\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d  ");
    std::vector<std::string> lines;
    const std::string contents = Contents();
    const std::string end = kLineEnd;
    for (std::string::size_type start = 0; start < contents.size();) {
        std::string::size_type stop = contents.find(end, start);
        if (stop == std::string::npos) stop = contents.size();
        std::string line = contents.substr(start, stop - start);
        if (stamped)
            line = std::regex_replace(line, stamp, "", std::regex_constants::format_first_only);
        lines.push_back(line);
        start = stop + end.size();
    }
    return lines;
}
