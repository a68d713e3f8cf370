// Points the log of this test process at a fresh folder of its own and reads back what was written,
// so that tests running side by side never see each other's lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ScratchLog {
public:
    ScratchLog();
    ~ScratchLog();

    const std::string& Folder() const { return folder_; }
    std::string Path() const;
    // The raw bytes of the log file ("" when it does not exist).
    std::string Contents() const;
    // The lines of the log file without their line ends; with stamped, the time stamp is removed
    // from lines that carry one.
    std::vector<std::string> Lines(bool stamped = true) const;

private:
    std::string folder_;
    // The process's own temporary folder setting, given back at the end.
    std::optional<std::string> previousTemp_;
};

// A text as it was before the log escaped it (\\, \r, \n and \xHH back to their bytes).
std::string UnescapedLogText(const std::string& logged);

// Makes the plug-in's temporary folder `folder` for this process ("" restores the default).
void SetTempFolderForProcess(const std::string& folder);
// A new, empty folder below the system's temporary folder.
std::string MakeScratchFolder();
// The line end the log writes on this platform.
extern const char kLineEnd[];
