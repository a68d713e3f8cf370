/*
 * Checks that EscapeBar writes each bar as &vert; and that UnescapeBar turns each &vert; back into
 * a bar in one pass, never rescanning what it produced.
 */
#include "text/bar_escape.h"

#include <gtest/gtest.h>

namespace {

using palumo::text::EscapeBar;
using palumo::text::UnescapeBar;

TEST(BarEscape, BarsTravelAsVertEntitiesWithoutRescanning) {
    EXPECT_EQ(EscapeBar("a|b||c"), "a&vert;b&vert;&vert;c");
    EXPECT_EQ(UnescapeBar("a&vert;b&vert;&vert;c"), "a|b||c");
    EXPECT_EQ(UnescapeBar("&vert;vert;"), "|vert;");
    EXPECT_EQ(EscapeBar("&vert;"), "&vert;");
    EXPECT_EQ(EscapeBar(""), "");
    EXPECT_EQ(UnescapeBar(""), "");
}

}  // namespace
