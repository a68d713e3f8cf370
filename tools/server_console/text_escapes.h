// The escapes of the script format, so that a script can send and expect any bytes, and long
// requests, in readable text:
//   \\  \n  \r  \t         backslash, line feed, carriage return, tab
//   \xHH                   the byte with hexadecimal value HH
//   \repeat{N}{TEXT}       TEXT (escapes allowed, '}' written \}) N times
//   \ before any other punctuation character: that character (\# \! \= \{ \})
#pragma once

#include <string>

// Throws ScriptError on an unknown or malformed escape.
std::string DecodeEscapes(const std::string& text);

// Whether EncodeEscapes writes a long run of one byte as \repeat (for people) or byte by byte (for
// programs that read the text).
enum class Runs { Shortened, Kept };

// The inverse, for printing what arrived: backslashes, control and non-ASCII bytes escaped.
// DecodeEscapes gives back the original bytes.
std::string EncodeEscapes(const std::string& bytes, Runs runs = Runs::Shortened);
