#include "fuzz_require.h"

#include <cstdio>
#include <cstdlib>

[[noreturn]] void FuzzFail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "Invariant broken: %s\n  on %zu bytes: ", what.c_str(), text.size());
    // The text may hold any byte: write it through escapes so the report stays readable.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", c);
        }
    }
    std::fputc('\n', stderr);
    std::abort();
}
