/*
 * Checks ReadDriverText, which copies a C string returned by a driver. It tells a null pointer
 * apart from an empty text and never reads past kLongestDriverText bytes plus the terminator. Also
 * checks Shown, which quotes a text so that every byte is visible.
 */
#include "driver_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReadDriverText, ANullTextIsToldApartFromAnEmptyOne) {
    // A null pointer sets the null flag, while "" gives a present, empty text.
    EXPECT_TRUE(ReadDriverText(nullptr).null);
    const DriverText empty = ReadDriverText("");
    EXPECT_FALSE(empty.null);
    EXPECT_FALSE(empty.tooLong);
    EXPECT_EQ(empty.text, "");
}

TEST(ReadDriverText, NoByteBeyondTheLongestTextAndItsTerminatorIsRead) {
    const std::string longest(kLongestDriverText, 'x');
    const DriverText fits = ReadDriverText(longest.c_str());
    EXPECT_FALSE(fits.tooLong);
    EXPECT_EQ(fits.text, longest);

    // Exactly one byte more than the longest text and no terminator: AddressSanitizer would
    // catch a read past its end.
    const std::size_t size = kLongestDriverText + 1;
    const std::unique_ptr<char[]> unterminated(new char[size]);
    std::fill(unterminated.get(), unterminated.get() + size, 'y');
    const DriverText tooLong = ReadDriverText(unterminated.get());
    EXPECT_TRUE(tooLong.tooLong);
    EXPECT_EQ(tooLong.text, std::string(kLongestDriverText, 'y'));
}

TEST(ReadDriverText, TheLongestTextIsWhatAReplyChunkCarriesAfterOk) {
    // The limit is 1597 bytes, 1600 less three.
    EXPECT_EQ(kLongestDriverText, 1600u - 3u);
}

TEST(Shown, EveryByteCanBeToldInATableOrAJsonString) {
    // Printable bytes pass through inside double quotes, and the quote and backslash are escaped.
    EXPECT_EQ(Shown("45as15 |;"), "\"45as15 |;\"");
    EXPECT_EQ(Shown("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Tab, newline, NUL, DEL and a high byte become \x escapes with two uppercase hex digits.
    EXPECT_EQ(Shown(std::string("\t\n\0\x7F\xE9", 5)), "\"\\x09\\x0A\\x00\\x7F\\xE9\"");
}

}  // namespace
