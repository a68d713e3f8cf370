// The protocol reference lists every command the plug-in answers, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "command/instrument.h"
#include "document_section.h"

namespace palumo::plugin {

namespace {

// The names in the first column of the section's table: "| `Name` | ...".
std::vector<std::string> CommandsInReference() {
    const std::regex row(R"(^\| `([A-Za-z]+)` \|)");
    std::vector<std::string> names;
    for (const std::string& line : SectionLines(PROTOCOL_REFERENCE_PATH, "## The commands")) {
        std::smatch match;
        if (std::regex_search(line, match, row)) names.push_back(match[1]);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProtocolReference, ListsExactlyThePluginsCommands) {
    const Instrument instrument;
    EXPECT_EQ(CommandsInReference(), instrument.CommandNames());
}

}  // namespace

}  // namespace palumo::plugin
