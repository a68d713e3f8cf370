// Where "Init" finds a driver, with real libraries in real folders beside a copy of the plug-in.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin_folder.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace fs = std::filesystem;

namespace {

class DriverFoldersTest : public ::testing::Test {
protected:
    DriverFoldersTest() {
        // Two drivers sit in folders named after their own model and two under Palumo, one of
        // those with a dot in its name.
        for (const char* driver :
             {"brisa2/brisa2", "brisa/brisa", "Palumo/my.model", "Palumo/brisa3"})
            folder_.AddDriver(driver);
    }

    // Runs "Init" with the parameter; returns the reply and the folder the log says it used.
    std::pair<std::string, std::string> Init(const std::string& parameter) {
        PluginLibrary plugin(folder_.PluginPath());
        const std::string reply = plugin.Execute("Init|" + parameter + "|");
        for (const std::string& line : log.Lines()) {
            // Takes the text after ` @ "` on the first loading line. It keeps the closing quote,
            // which is why every expected folder below ends in a quote.
            if (line.compare(0, 16, "Loading driver \"") == 0) {
                return {reply, UnescapedLogText(line.substr(line.find(" @ \"") + 4))};
            }
        }
        // Stands in for the folder when no driver was loaded, so the comparison fails with a
        // readable value.
        return {reply, "no loading line"};
    }

    std::string Native(const std::string& relative) const { return folder_.Native(relative); }

    ScratchLog log;
    PluginFolder folder_;
};

TEST_F(DriverFoldersTest, ListedModelsLoadFromTheirOwnFolderAndOthersFromPalumo) {
    EXPECT_EQ(Init("brisa2"), std::make_pair(std::string("OK"), Native("/drivers/brisa2\"")));
    // Only the last name counts, without ".dll": the D: path leads to drivers/brisa, and
    // "dir.old/brisa" shows that a dot in a folder is not taken as an ending.
    EXPECT_EQ(Init("D:\\elsewhere\\brisa.dll"),
              std::make_pair(std::string("OK"), Native("/drivers/brisa\"")));
    EXPECT_EQ(Init("dir.old/brisa"), std::make_pair(std::string("OK"), Native("/drivers/brisa\"")));
    EXPECT_EQ(Init("my.model.dll"), std::make_pair(std::string("OK"), Native("/drivers/Palumo\"")));
    EXPECT_EQ(Init("brisa3"), std::make_pair(std::string("OK"), Native("/drivers/Palumo\"")));
}

TEST_F(DriverFoldersTest, TheModelTestIgnoresCaseButTheFolderKeepsIt) {
    // "BRISA" matches the brisa model, but the logged folder keeps the capitals; an empty name
    // goes to Palumo.
    EXPECT_EQ(Init("BRISA").second, Native("/drivers/BRISA\""));
    EXPECT_EQ(Init("Brisa2.DLL").second, Native("/drivers/Brisa2\""));
    EXPECT_EQ(Init("").second, Native("/drivers/Palumo\""));
}

TEST_F(DriverFoldersTest, ADriverInAnotherModelsFolderIsNotFound) {
    // Once brisa's own folder no longer holds it, Init fails with 126 and does not load the brisa
    // that sits under Palumo.
    fs::remove(folder_.DriverPath("brisa/brisa"));
    folder_.AddDriver("Palumo/brisa");
    EXPECT_EQ(Init("brisa").first, "ERROR|Error loading driver (\"brisa\") on client [Error: 126]");
}

}  // namespace
