/*
 * Checks Split against a table of texts and separators. Each separator cut yields a part, so n
 * separators give n+1 parts, empty ones included.
 */
#include "text/split.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

TEST(Split, KeepsEveryPartEmptyOnesIncludedAndCutsEachSeparatorOnce) {
    const struct {
        const char* text;
        const char* separator;
        Parts parts;
    } cases[] = {
        {"", "|", {""}},
        {"a", "|", {"a"}},
        {"|", "|", {"", ""}},
        {"a||b|", "|", {"a", "", "b", ""}},
        {"x&vert;&vert;y", "&vert;", {"x", "", "y"}},
        {"a|b", "&vert;", {"a|b"}},
        {"aaa", "aa", {"", "a"}},
    };
    // Matches are taken left to right without overlap: "aaa" at "aa" cuts the first two bytes,
    // leaving "" and "a".
    for (const auto& [text, separator, parts] : cases) {
        EXPECT_EQ(palumo::text::Split(text, separator), parts) << text << " at " << separator;
    }
}

}  // namespace
