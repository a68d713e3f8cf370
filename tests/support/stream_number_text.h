// Numbers as the plug-in wrote them before it used std::to_chars: through an std::ostringstream in
// the classic locale. The reference its number texts are compared with.
#pragma once

#include <string>

std::string StreamNumberText(int value);
// With precision significant digits, as printf's "%.<precision>g" writes them.
std::string StreamNumberText(float value, int precision);
