/*
 * Pins WholeNumber down through two case tables. For int, only decimal digits with at most one
 * leading minus make a number, and the whole text must be that number. For unsigned long with
 * bounds 1 to 5, anything outside the bounds and any minus sign are refused.
 */
#include "text/whole_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using palumo::text::WholeNumber;

const int kIntMin = std::numeric_limits<int>::min();
const int kIntMax = std::numeric_limits<int>::max();

TEST(WholeNumber, ReadsOneDecimalNumberAsTheWholeTextAndNothingElse) {
    const struct {
        std::string text;
        std::optional<int> number;
    } cases[] = {
        {"007", 7},
        {"-0", 0},
        {std::to_string(kIntMin), kIntMin},
        {std::to_string(kIntMax), kIntMax},
        {"2147483648", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    // Each text is a std::string with its own length, so the case with an embedded NUL reaches
    // WholeNumber as two bytes and must be refused.
    for (const auto& [text, number] : cases) EXPECT_EQ(WholeNumber<int>(text), number) << text;
}

TEST(WholeNumber, KeepsWithinItsBoundsAndTakesNoSignForAnUnsignedType) {
    const unsigned long min = 1;
    const unsigned long max = 5;
    // Ten times the type's maximum is refused whether the overflow or the bound of 5 catches it
    // first.
    const std::string tooLarge = std::to_string(std::numeric_limits<unsigned long>::max()) + "0";
    const struct {
        std::string text;
        std::optional<unsigned long> number;
    } cases[] = {
        {"1", 1},
        {"5", 5},
        {"0", std::nullopt},
        {"6", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {tooLarge, std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(WholeNumber<unsigned long>(text, min, max), number) << text;
    }
}

}  // namespace
