/*
 * Loads the built plug-in through PluginLibrary and checks its exports from the host side. The
 * tests cover the log written over one load, how SimulationExecute copies a reply into the
 * caller's buffer and what it does with null pointers, the answers to malformed commands, and
 * VirtualChannelEntry given no channel functions. Each test reads its results back from the
 * ScratchLog fixture member through Lines and Contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "plugin_library.h"
#include "scratch_log.h"

namespace {

using Lines = std::vector<std::string>;

class PluginHostTest : public ::testing::Test {
protected:
    ScratchLog log;
};

TEST_F(PluginHostTest, LoadingEmptiesTheLogAndUnloadingClosesIt) {
    // Stale text from before the load; the six lines expected below show that loading emptied it.
    std::ofstream(log.Path()) << "left from an earlier run\n";
    {
        PluginLibrary plugin(PALUMO_PLUGIN_PATH);
        EXPECT_EQ(plugin.Execute("Hello"), "OK|Hello");
    }
    const Lines lines = log.Lines();
    ASSERT_EQ(lines.size(), 6u) << log.Contents();
    // The banner carries a stamp that changes from build to build, so it is matched by pattern
    // rather than compared.
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(R"(VirtualChannelRDP \([A-Z][a-z]{2} [ 0-9]\d \d{4}\d\d:\d\d:\d\d R\))")))
        << lines[0];
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
              (Lines{"ProcessAttach", "SimulationExecute", "Hello -> Hello", "ProcessDetach",
                     "~VirtualChannelRDP"}));
    // The banner must end right after "R)" with the platform's line end.
    EXPECT_NE(log.Contents().find(std::string("R)") + kLineEnd), std::string::npos);
}

TEST_F(PluginHostTest, EachLoadStartsTheLogAfresh) {
    {
        // A failed driver load must not keep the plug-in from unloading.
        PluginLibrary first(PALUMO_PLUGIN_PATH);
        first.Execute("Init|no-such-driver|");
    }
    {
        PluginLibrary second(PALUMO_PLUGIN_PATH);
        second.Execute("Hello");
    }
    // Six lines, not twelve: the second load emptied what the first one left.
    EXPECT_EQ(log.Lines().size(), 6u) << log.Contents();
}

TEST_F(PluginHostTest, AFailedFirstOpenDoesNotEmptyTheLogLater) {
    const std::string folder = log.Folder();
    // With the folder gone, the plug-in's first open of the log fails; the folder and text made
    // afterwards must then be appended to, not emptied.
    std::filesystem::remove_all(folder);
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    std::filesystem::create_directories(folder);
    std::ofstream(log.Path(), std::ios::binary) << "kept\n";
    plugin.Execute("Hello");
    EXPECT_EQ(log.Contents().substr(0, 5), "kept\n");
    EXPECT_EQ(log.Lines().back(), "Hello -> Hello");
}

TEST_F(PluginHostTest, CopiesTheReplyOnlyWhenItAndItsZeroFit) {
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    std::uint32_t length = 99;
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);

    // Capacity 64 overstates the 16-byte buffer, but only 9 bytes are written ("OK|Hello" and its
    // zero); length counts 8, and byte 10 is still '#'.
    plugin.simulationExecute("Hello", buffer, 64, &length);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::string(buffer, 10), std::string("OK|Hello\0#", 10));

    // Each of 0, 2 and 8 is below the 9 bytes needed, even 8, which would hold the text without
    // its zero; length starts at 99 so that a written 0 shows.
    for (std::size_t capacity : {0, 2, 8}) {
        std::memset(buffer, '#', sizeof buffer);
        length = 99;
        plugin.simulationExecute("Hello", buffer, capacity, &length);
        EXPECT_EQ(length, 0u) << capacity;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
    }
    // Nine, the exact fit, is the smallest capacity that receives the reply.
    plugin.simulationExecute("Hello", buffer, 9, &length);
    EXPECT_EQ(length, 8u);
    EXPECT_STREQ(buffer, "OK|Hello");
}

TEST_F(PluginHostTest, NullPointersAreNeverFollowed) {
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    std::uint32_t length = 99;
    char buffer[16] = "untouched";
    plugin.simulationExecute(nullptr, buffer, sizeof buffer, &length);
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(buffer, "untouched");
    plugin.simulationExecute("Hello", nullptr, sizeof buffer, &length);
    EXPECT_EQ(length, 0u);
    // A call with a null length pointer leaves the buffer as it was; the log's last line is still
    // Hello's.
    plugin.simulationExecute("Hello", buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(log.Lines().back(), "Hello -> Hello");
}

TEST_F(PluginHostTest, AnswersEveryKindOfCommandText) {
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    EXPECT_EQ(plugin.Execute(""), "ERROR|Unknown command \"\"");
    EXPECT_EQ(plugin.Execute("Init"), "ERROR|Missing parameter");
    EXPECT_EQ(plugin.Execute("IsConnected"), "ERROR|No driver loaded");
    EXPECT_EQ(plugin.Execute("Init|no-such-driver|"),
              "ERROR|Error loading driver (\"no-such-driver\") on client [Error: 126]");
}

TEST_F(PluginHostTest, RefusesAClientThatHandsOverNoChannelFunctions) {
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    using Entry = int (*)(void*);
    // The entry is looked up by name and given a null pointer in place of the client's entry
    // points; it must return 0 and log the refusal.
    const auto entry = reinterpret_cast<Entry>(plugin.Find("VirtualChannelEntry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(nullptr), 0);
    EXPECT_EQ(log.Lines().back(), "! Channel functions missing");
}

}  // namespace
