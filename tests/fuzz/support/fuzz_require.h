// How a fuzz target reports a broken invariant: it says what broke and aborts, so that libFuzzer
// keeps the input that did it.
#pragma once

#include <string>

// Prints what broke and the text it broke on, then aborts.
[[noreturn]] void FuzzFail(const std::string& what, const std::string& text);

inline void FuzzRequire(bool holds, const std::string& what, const std::string& text) {
    if (!holds) FuzzFail(what, text);
}
