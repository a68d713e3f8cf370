// A driver's text answers, read so that a null, unterminated or huge text cannot take the checker
// with it, and written so that a table or a JSON string can carry any byte of them.
#pragma once

#include <cstddef>
#include <string>

// The longest text a reply can carry: a reply is one channel chunk, "OK|" and the text.
extern const std::size_t kLongestDriverText;

struct DriverText {
    bool null = false;
    bool tooLong = false;  // then text holds the first kLongestDriverText bytes
    std::string text;
};

// Reads at most kLongestDriverText bytes and the terminator.
DriverText ReadDriverText(const char* text);

// Within double quotes: printable ASCII as it is, with "\" before "\" and '"', and every other
// byte as \xNN.
std::string Shown(const std::string& bytes);
