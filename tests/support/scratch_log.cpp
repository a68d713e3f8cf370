/*
 * Gives each test process its own folder for the plug-in's log. The constructor makes a fresh
 * folder below the system's temporary folder, keeps the current TMP or TMPDIR value and points
 * that variable at the new folder. The destructor gives the old value back and deletes the folder.
 * Path, Contents and Lines read the log file in that folder.
 */
#include "scratch_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "log/log_file.h"

#ifdef _WIN32
// Lines splits the log on this, so "\r\n" on Windows and "\n" elsewhere.
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

namespace {

#ifdef _WIN32
// GetTempPathA reads TMP; the trailing separator is what Windows itself reports.
const char kTempVariable[] = "TMP";
const char kTempFolderEnd[] = "\\";
#else
const char kTempVariable[] = "TMPDIR";
const char kTempFolderEnd[] = "";
#endif

std::optional<std::string> TempVariable() {
    const char* value = std::getenv(kTempVariable);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// An empty TMPDIR is no default (the next temp_directory_path() would fail on it): unset instead.
void SetTempVariable(const std::optional<std::string>& value) {
#ifdef _WIN32
    // On Windows an empty value given to _putenv_s removes the variable, so a previous setting of
    // none comes back as unset here too.
    _putenv_s(kTempVariable, value ? value->c_str() : "");
#else
    if (value) {
        setenv(kTempVariable, value->c_str(), 1);
    } else {
        unsetenv(kTempVariable);
    }
#endif
}

}  // namespace

// A non-empty folder gets the platform's trailing separator: on Windows, C:\scratch is set as
// C:\scratch\.
void SetTempFolderForProcess(const std::string& folder) {
    SetTempVariable(folder.empty() ? std::nullopt
                                   : std::optional<std::string>(folder + kTempFolderEnd));
}

std::string MakeScratchFolder() {
    static std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "palumo-tests";
    std::filesystem::path folder;
    do {
        // Random names are drawn until one is free, so test processes running side by side get
        // separate folders.
        folder = base / std::to_string(random());
    } while (std::filesystem::exists(folder));
    std::filesystem::create_directories(folder);
    return folder.string();
}

// folder_ is made from the temporary folder as it is now. Only then is the variable redirected to
// that folder, with its old value kept for the destructor.
ScratchLog::ScratchLog() : folder_(MakeScratchFolder()), previousTemp_(TempVariable()) {
    SetTempFolderForProcess(folder_);
}

// The variable is restored before the folder is removed. Removal errors go into the error_code, so
// the destructor does not throw.
ScratchLog::~ScratchLog() {
    SetTempVariable(previousTemp_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ScratchLog::Path() const {
    return (std::filesystem::path(folder_) / palumo::plugin::kLogFileName).string();
}

std::string ScratchLog::Contents() const {
    std::ifstream file(Path(), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::vector<std::string> ScratchLog::Lines(bool stamped) const {
    // The stamp is DD.MM.YYYY - hh:mm:ss followed by two spaces, matched only at the start of a
    // line.
    static const std::regex stamp("^\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d  ");
    std::vector<std::string> lines;
    const std::string contents = Contents();
    const std::string end = kLineEnd;
    // A final line end adds no empty last line, because the loop stops once start reaches the
    // size. "a\n\nb" gives a, an empty line and b, and a last line without its end is still kept.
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
