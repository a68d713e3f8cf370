// The dynamic linker reports a library loaded by a relative path by that very path, which holds
// only as long as the current folder: the plug-in must still find its drivers after the host
// changes folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "current_folder.h"
#include "plugin_folder.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace fs = std::filesystem;

namespace {

TEST(RelativePluginPath, APluginLoadedByARelativePathFindsItsDriversAfterTheFolderChanges) {
    ScratchLog log;
    PluginFolder folder;
    folder.AddDriver("Palumo/brisa3");
    const fs::path plugin = folder.PluginPath();
    CurrentFolder besidePluginFolder(plugin.parent_path().parent_path());
    PluginLibrary loaded(
        (fs::path(".") / plugin.parent_path().filename() / plugin.filename()).string());
    fs::current_path(log.Folder());
    EXPECT_EQ(loaded.Execute("Init|brisa3|"), "OK");
}

}  // namespace
