// A folder of the bench's own below the temporary folder, for the plug-in's log and the floor's
// file.
#pragma once

#include <filesystem>

class ScratchFolder {
public:
    // Makes a new, empty folder.
    ScratchFolder();
    // Removes it with all it holds.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
