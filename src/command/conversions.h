// The conversions every instrument command shares: parameter texts to numbers, driver answers to
// reply values, and (from bar_escape.h) the "&vert;" escaping of "|" inside option texts.
#pragma once

#include <string>

#include "command/result.h"
#include "text/bar_escape.h"

namespace palumo::plugin {

// The commands call the escape by name, as they call the conversions below.
using text::EscapeBar;
using text::UnescapeBar;

// One decimal whole number in the whole text: an optional sign, digits, nothing else. Anything else
// throws boost::bad_lexical_cast.
int ToInt(const std::string& text);
// As ToInt with at most 65535; a "-" gives 65536 minus the number, modulo 65536.
unsigned short ToLanguage(const std::string& text);

std::string IntToText(int value);
// Seven significant digits, as printf's "%.7g" writes them, with "." whatever the locale.
std::string FloatToText(float value);
// Six significant digits, as printf's "%g".
std::string ShortFloatToText(float value);

Result BoolResult(bool value);
// A driver's text, copied at once; a null pointer counts as the empty text.
std::string CopyDriverText(const char* text);
Result TextResult(const char* text);
Result MissingParameter();

}  // namespace palumo::plugin
