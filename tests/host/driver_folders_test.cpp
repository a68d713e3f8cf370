// Where "Init" finds a driver, with real libraries in real folders beside a copy of the plug-in.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin_library.h"
#include "recording_driver_control.h"
#include "scratch_log.h"

namespace fs = std::filesystem;

namespace {

class DriverFoldersTest : public ::testing::Test {
protected:
    DriverFoldersTest() : pluginFolder_(MakeScratchFolder()) {
        fs::copy_file(PALUMO_PLUGIN_PATH, Native("/" + PluginFileName()));
        for (const char* driver :
             {"brisa2/brisa2", "brisa/brisa", "Palumo/my.model", "Palumo/brisa3"}) {
            const std::string path =
                Native(std::string("/drivers/") + driver + platform::kLibrarySuffix);
            fs::create_directories(fs::path(path).parent_path());
            fs::copy_file(RecordingDriverControl::LibraryPath(), path);
        }
    }
    ~DriverFoldersTest() override {
        std::error_code ignored;
        fs::remove_all(pluginFolder_, ignored);
    }

    // A path below the plug-in's folder, written with the platform's separator.
    std::string Native(std::string relative) const {
        for (char& c : relative) {
            if (c == '/') c = platform::kPathSeparator;
        }
        return pluginFolder_ + relative;
    }

    // Runs "Init" with the parameter; returns the reply and the folder the log says it used.
    std::pair<std::string, std::string> Init(const std::string& parameter) {
        PluginLibrary plugin(Native("/" + PluginFileName()));
        const std::string reply = plugin.Execute("Init|" + parameter + "|");
        for (const std::string& line : log.Lines()) {
            if (line.compare(0, 16, "Loading driver \"") == 0) {
                return {reply, line.substr(line.find(" @ \"") + 4, std::string::npos)};
            }
        }
        return {reply, "no loading line"};
    }

    ScratchLog log;
    std::string pluginFolder_;
};

TEST_F(DriverFoldersTest, ListedModelsLoadFromTheirOwnFolderAndOthersFromPalumo) {
    EXPECT_EQ(Init("brisa2"), std::make_pair(std::string("OK"), Native("/drivers/brisa2\"")));
    EXPECT_EQ(Init("D:\\elsewhere\\brisa.dll"),
              std::make_pair(std::string("OK"), Native("/drivers/brisa\"")));
    EXPECT_EQ(Init("dir.old/brisa"), std::make_pair(std::string("OK"), Native("/drivers/brisa\"")));
    EXPECT_EQ(Init("my.model.dll"), std::make_pair(std::string("OK"), Native("/drivers/Palumo\"")));
    EXPECT_EQ(Init("brisa3"), std::make_pair(std::string("OK"), Native("/drivers/Palumo\"")));
}

TEST_F(DriverFoldersTest, TheModelTestIgnoresCaseButTheFolderKeepsIt) {
    EXPECT_EQ(Init("BRISA").second, Native("/drivers/BRISA\""));
    EXPECT_EQ(Init("Brisa2.DLL").second, Native("/drivers/Brisa2\""));
    EXPECT_EQ(Init("").second, Native("/drivers/Palumo\""));
}

TEST_F(DriverFoldersTest, ADriverInAnotherModelsFolderIsNotFound) {
    fs::remove(Native(std::string("/drivers/brisa/brisa") + platform::kLibrarySuffix));
    fs::copy_file(RecordingDriverControl::LibraryPath(),
                  Native(std::string("/drivers/Palumo/brisa") + platform::kLibrarySuffix));
    EXPECT_EQ(Init("brisa").first, "ERROR|Error loading driver (\"brisa\") on client [Error: 126]");
}

}  // namespace
