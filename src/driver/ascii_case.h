// Case folding for names the plug-in compares itself: ASCII letters only, whatever locale the host
// process has set.
#pragma once

#include <string>

namespace palumo::plugin {

inline std::string AsciiLowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace palumo::plugin
