/*
 * Checks DecodeEscapes and EncodeEscapes, which convert between bytes and escaped script text. The
 * named, hex and punctuation escapes are covered, along with \repeat{count}{body} for long runs
 * and the rejection of malformed escapes, which throws ScriptError. Random byte strings must
 * decode back exactly after encoding.
 */
#include "text_escapes.h"

#include <gtest/gtest.h>

#include <random>

#include "script_error.h"

namespace {

TEST(DecodeEscapes, EachEscape) {
    EXPECT_EQ(DecodeEscapes(R"(a\\b\nc\rd\te)"), "a\\b\nc\rd\te");
    // Hex escapes take exactly two digits in either case and cover every byte value, including
    // NUL.
    EXPECT_EQ(DecodeEscapes(R"(\x00\x7f\xFF)"), std::string("\x00\x7f\xff", 3));
    EXPECT_EQ(DecodeEscapes(R"(\#\!\=\{\}\|)"), "#!={}|");
    // Unescaped braces outside \repeat are ordinary characters.
    EXPECT_EQ(DecodeEscapes("{plain} braces"), "{plain} braces");
}

TEST(DecodeEscapes, RepeatBuildsLongTextsAndNests) {
    EXPECT_EQ(DecodeEscapes(R"(\repeat{1700}{x})"), std::string(1700, 'x'));
    // An escaped brace does not close the body. The body "a}" + \repeat{2}{b} gives "a}bb", which
    // is repeated twice.
    EXPECT_EQ(DecodeEscapes(R"(<\repeat{2}{a\}\repeat{2}{b}}>)"), "<a}bba}bb>");
    // \r is a carriage return unless "repeat{" follows.
    EXPECT_EQ(DecodeEscapes(R"(\repeat)"), "\repeat");
}

TEST(DecodeEscapes, RefusesMalformedEscapes) {
    // Refused: a trailing backslash, unknown escapes, short or non-hex \x, and \repeat with a
    // count of zero, negative, empty or over 1000000, or a missing or unclosed body brace.
    for (const char* wrong : {R"(end\)", R"(\q)", R"(\ )", R"(\x4)", R"(\xZZ)", R"(\repeat{0}{a})",
                              R"(\repeat{1000001}{a})", R"(\repeat{3}a)", R"(\repeat{3}{a)",
                              R"(\repeat{-1}{a})", R"(\repeat{}{a})"}) {
        EXPECT_THROW(DecodeEscapes(wrong), ScriptError) << wrong;
    }
}

TEST(EncodeEscapes, IsReadableAndDecodesBackToTheSameBytes) {
    EXPECT_EQ(EncodeEscapes("OK|Hello"), "OK|Hello");
    // The encoder names \r and \n, doubles backslashes, and writes other non-printable bytes as
    // uppercase hex.
    EXPECT_EQ(EncodeEscapes("a\\b\r\n\x01\xe9"), R"(a\\b\r\n\x01\xE9)");
    // A long run of one byte is written as \repeat, and a brace inside the body is escaped.
    EXPECT_EQ(EncodeEscapes(std::string(1700, 'x') + "|"), R"(\repeat{1700}{x}|)");
    EXPECT_EQ(EncodeEscapes(std::string(20, '}')), R"(\repeat{20}{\}})");

    // Random runs of 0 to 39 copies of any byte, with seed 7, check the round trip over 200
    // strings.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const int pieces = static_cast<int>(random() % 20);
        for (int i = 0; i < pieces; ++i) {
            // Runs of every length around the shortened-run threshold, of any byte.
            bytes.append(random() % 40, static_cast<char>(random() % 256));
        }
        EXPECT_EQ(DecodeEscapes(EncodeEscapes(bytes)), bytes) << EncodeEscapes(bytes);
    }
}

}  // namespace
