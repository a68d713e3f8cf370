// "|" ends a parameter, so option names and values carry it written as "&vert;". Shared by the
// plug-in and the server library, which escape on opposite sides.
#pragma once

#include <string>

namespace palumo::text {

std::string EscapeBar(const std::string& text);
std::string UnescapeBar(const std::string& text);

}  // namespace palumo::text
