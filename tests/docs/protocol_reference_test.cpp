// The protocol reference lists every command the plug-in answers, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "command/instrument.h"

namespace {

const char kCommandsHeading[] = "## The commands";

// The names in the first column of the first table after the heading: "| `Name` | ...".
std::vector<std::string> CommandsInReference() {
    std::ifstream reference(PROTOCOL_REFERENCE_PATH);
    EXPECT_TRUE(reference) << "cannot read " << PROTOCOL_REFERENCE_PATH;
    const std::regex row(R"(^\| `([A-Za-z]+)` \|)");
    std::vector<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(reference, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == kCommandsHeading;
        std::smatch match;
        if (inSection && std::regex_search(line, match, row)) names.push_back(match[1]);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProtocolReference, ListsExactlyThePluginsCommands) {
    const Instrument instrument;
    EXPECT_EQ(CommandsInReference(), instrument.CommandNames());
}

}  // namespace
