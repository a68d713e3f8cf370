// The text library's own edge cases; what its users' tests already pin down is not repeated here.
#include <gtest/gtest.h>

#include <limits>

#include "text/bar_escape.h"
#include "text/split.h"
#include "text/whole_number.h"

namespace {

using namespace palumo::text;

TEST(BarEscape, BarsTravelAsVertEntitiesWithoutRescanning) {
    EXPECT_EQ(EscapeBar("a|b||c"), "a&vert;b&vert;&vert;c");
    EXPECT_EQ(UnescapeBar("a&vert;b&vert;&vert;c"), "a|b||c");
    // The bar that "&vert;" decodes to is not joined with the "vert;" after it to form another
    // entity.
    EXPECT_EQ(UnescapeBar("&vert;vert;"), "|vert;");
    EXPECT_EQ(EscapeBar("&vert;"), "&vert;");
    EXPECT_EQ(EscapeBar(""), "");
    EXPECT_EQ(UnescapeBar(""), "");
}

TEST(Split, ASeparatorOfSeveralBytesIsCutWholeAndOnlyOnce) {
    EXPECT_EQ(Split("x&vert;&vert;y", "&vert;"), (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(Split("aaa", "aa"), (std::vector<std::string>{"", "a"}));
}

TEST(WholeNumber, TakesDigitsAfterAMinusOnlyForASignedTypeAndWithinItsBounds) {
    // Every one of these must be refused, including a value one past int's maximum.
    for (const char* refused : {"+1", " 1", "1 ", "0x10", "-", "2147483648"}) {
        EXPECT_EQ(WholeNumber<int>(refused), std::nullopt) << refused;
    }
    // The most negative int is read, although its digits alone are one past int's maximum.
    EXPECT_EQ(WholeNumber<int>("-2147483648"), std::numeric_limits<int>::min());
    // An unsigned type refuses a minus sign even on zero, while for int "-0" reads as 0.
    EXPECT_EQ(WholeNumber<unsigned long>("-0"), std::nullopt);
    // The bounds are inclusive, so 5 is taken within 1 to 5.
    EXPECT_EQ(WholeNumber<unsigned long>("5", 1, 5), 5ul);
}

}  // namespace
