// The driver guide's table of answers names each of the 31 driver functions once, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "document_section.h"
#include "driver/driver_functions.h"

namespace palumo::plugin {

namespace {

// The names quoted in the second column of the section's table: "| ... | `A`, `B` | ... |".
std::vector<std::string> FunctionsInGuide() {
    const std::regex row(R"(^\| [^|]* \| ([^|]*) \|)");
    const std::regex quoted("`([A-Za-z]+)`");
    std::vector<std::string> names;
    for (const std::string& line :
         SectionLines(DRIVER_GUIDE_PATH, "### Which command calls which function")) {
        std::smatch cells;
        if (!std::regex_search(line, cells, row)) continue;
        const std::string functions = cells[1];
        for (std::sregex_iterator name(functions.begin(), functions.end(), quoted), end;
             name != end; ++name) {
            names.push_back((*name)[1]);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DriverGuide, TheTableOfAnswersNamesEveryDriverFunctionOnce) {
#define PALUMO_FUNCTION_NAME(name, result, parameters) #name,
    std::vector<std::string> functions{PALUMO_DRIVER_FUNCTIONS(PALUMO_FUNCTION_NAME)};
#undef PALUMO_FUNCTION_NAME
    std::sort(functions.begin(), functions.end());
    EXPECT_EQ(FunctionsInGuide(), functions);
}

}  // namespace

}  // namespace palumo::plugin
