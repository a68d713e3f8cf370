// The number texts of a reply are byte for byte what the stream code before them wrote, on every
// platform: special values, the edges of the float range, the points where rounding carries into
// the next power of ten, the halfway cases, and millions of pseudo-random bit patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "command/conversions.h"
#include "stream_number_text.h"

namespace palumo::plugin {

namespace {

// Significant digits of FloatToText and of ShortFloatToText.
const int kFloatDigits = 7;
const int kShortFloatDigits = 6;
const std::uint32_t kSignBit = 0x80000000u;
const int kStoredMantissaBits = 23;
// Every whole number up to this one is a float.
const std::uint32_t kExactWholeLimit = 1u << (kStoredMantissaBits + 1);
// Fixed, so that a difference shows again on the next run.
const std::uint32_t kRandomSeed = 20240607;

std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

::testing::AssertionResult SameText(float value, int digits, const std::string& written) {
    const std::string expected = StreamNumberText(value, digits);
    if (written == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "bits 0x" << std::hex << BitsOf(value) << std::dec << " in " << digits
           << " digits: \"" << written << "\" where the stream wrote \"" << expected << '"';
}

::testing::AssertionResult WrittenAsTheStreamDid(float value) {
    ::testing::AssertionResult full = SameText(value, kFloatDigits, FloatToText(value));
    return full ? SameText(value, kShortFloatDigits, ShortFloatToText(value)) : full;
}

TEST(NumberEquivalence, SpecialValuesAndTheEdgesOfTheRangeWithBothSigns) {
    const std::uint32_t zero = 0, smallestDenormal = 1, largestDenormal = 0x007fffff,
                        smallestNormal = 0x00800000, largest = 0x7f7fffff, infinity = 0x7f800000,
                        signallingNan = 0x7f800001, largestSignallingNan = 0x7fbfffff,
                        quietNan = 0x7fc00000, quietNanWithPayload = 0x7fc0beef,
                        largestNan = 0x7fffffff;
    for (const std::uint32_t bits :
         {zero, smallestDenormal, smallestDenormal + 1, largestDenormal, smallestNormal, largest,
          infinity, signallingNan, largestSignallingNan, quietNan, quietNanWithPayload,
          largestNan}) {
        EXPECT_TRUE(WrittenAsTheStreamDid(FloatOf(bits)));
        EXPECT_TRUE(WrittenAsTheStreamDid(FloatOf(bits | kSignBit)));
    }
}

// Each power of ten within the float range, and the points below it from where seven or six
// digits round up to it (9.9999995 and 9.999995 times the power below): the float nearest each
// and its neighbours on both sides, positive and negative.
TEST(NumberEquivalence, PowersOfTenAndWhereRoundingCarriesIntoThem) {
    const int lowestPower = -45, highestPower = 38;
    const int neighbours = 3;
    for (int power = lowestPower; power <= highestPower; ++power) {
        const double ten = std::pow(10.0, power);
        for (const double point : {ten, ten * (1 - 0.5 * std::pow(10.0, -kFloatDigits)),
                                   ten * (1 - 0.5 * std::pow(10.0, -kShortFloatDigits))}) {
            float value = static_cast<float>(point);
            for (int step = 0; step < neighbours; ++step) value = std::nextafter(value, 0.0f);
            for (int step = 0; step <= 2 * neighbours; ++step) {
                ASSERT_TRUE(WrittenAsTheStreamDid(value));
                ASSERT_TRUE(WrittenAsTheStreamDid(-value));
                value = std::nextafter(value, std::numeric_limits<float>::infinity());
            }
        }
    }
}

// A float whose significand ends in zero bits has a short decimal expansion, so these hold the
// values exactly halfway between two texts, where the stream rounded half to even: every exponent,
// both signs, infinities and some NaNs included.
TEST(NumberEquivalence, ShortSignificandsOfEveryExponent) {
    const int keptMantissaBits = 10;
    const int droppedBits = kStoredMantissaBits - keptMantissaBits;
    for (std::uint32_t kept = 0; kept < (1u << (32 - droppedBits)); ++kept) {
        ASSERT_TRUE(WrittenAsTheStreamDid(FloatOf(kept << droppedBits)));
    }
}

// Whole numbers with one digit more than is written, that digit a 5, and their halves: exactly
// halfway between two texts, with all of the float's significand in use.
TEST(NumberEquivalence, WholeNumbersAndHalvesHalfwayBetweenTwoTexts) {
    // A sample, with every last digit but one the same: a multiple of ten, of no power of ten.
    const std::uint32_t stride = 1010;
    for (const int digits : {kFloatDigits, kShortFloatDigits}) {
        const auto first = static_cast<std::uint32_t>(std::pow(10.0, digits)) + 5;
        const auto end =
            std::min(static_cast<std::uint32_t>(std::pow(10.0, digits + 1)), kExactWholeLimit);
        for (std::uint32_t whole = first; whole < end; whole += stride) {
            const auto value = static_cast<float>(whole);
            for (const float halfway : {value, -value, value / 2, -value / 2}) {
                ASSERT_TRUE(WrittenAsTheStreamDid(halfway));
            }
        }
    }
}

TEST(NumberEquivalence, PseudoRandomBitPatterns) {
    const int patterns = 1000000;
    std::mt19937 bits(kRandomSeed);
    for (int i = 0; i < patterns; ++i) ASSERT_TRUE(WrittenAsTheStreamDid(FloatOf(bits())));
}

TEST(NumberEquivalence, WholeNumbersAsTheStreamWroteThem) {
    const int patterns = 100000;
    for (const int value : {0, 1, -1, 9, 10, 99999, 100000, std::numeric_limits<int>::max(),
                            std::numeric_limits<int>::min()}) {
        EXPECT_EQ(IntToText(value), StreamNumberText(value));
    }
    std::mt19937 bits(kRandomSeed);
    for (int i = 0; i < patterns; ++i) {
        const auto value = static_cast<int>(bits());
        ASSERT_EQ(IntToText(value), StreamNumberText(value));
    }
}

}  // namespace

}  // namespace palumo::plugin
