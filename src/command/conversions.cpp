#include "command/conversions.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "command/float_text.h"
#include "palumo/protocol.h"
#include "platform/platform.h"

namespace palumo::plugin {

namespace {

// Significant digits of printf's "%.7g" and of its "%g".
const int kFloatDigits = 7;
const int kShortFloatDigits = 6;
// Room for any int, "-2147483648".
const int kIntTextCapacity = std::numeric_limits<int>::digits10 + 3;

// Checks the form that every whole-number parameter must have, an optional sign and then digits,
// before std::from_chars reads the digits: that one knows no "+" and takes a "-" for int only.
// Returns where the digits begin.
std::string::size_type RequireWholeNumber(const std::string& text) {
    std::string::size_type digits = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) digits = 1;
    if (digits == text.size()) throw boost::bad_lexical_cast();
    for (std::string::size_type i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw boost::bad_lexical_cast();
    }
    return digits;
}

// Reads the number from first to the end of a text that RequireWholeNumber has checked; a number
// out of range throws as a malformed text does.
template <typename Whole>
Whole ReadWholeNumber(const std::string& text, std::string::size_type first) {
    Whole value;
    if (std::from_chars(text.data() + first, text.data() + text.size(), value).ec != std::errc()) {
        throw boost::bad_lexical_cast();
    }
    return value;
}

std::string GeneralText(float value, int digits) {
    if (std::isnan(value) && std::signbit(value)) return platform::kNegativeNanText;
    return GeneralFloatText(value, digits);
}

}  // namespace

int ToInt(const std::string& text) {
    RequireWholeNumber(text);
    return ReadWholeNumber<int>(text, text[0] == '+' ? 1 : 0);
}

unsigned short ToLanguage(const std::string& text) {
    const std::string::size_type sign = RequireWholeNumber(text);
    const bool negative = text[0] == '-';
    const auto magnitude = ReadWholeNumber<unsigned short>(text, sign);
    return negative ? static_cast<unsigned short>(-magnitude) : magnitude;
}

// std::to_chars never follows a locale: a host process may have made grouping the default, and
// the reply texts must not follow it.
std::string IntToText(int value) {
    char text[kIntTextCapacity];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string FloatToText(float value) { return GeneralText(value, kFloatDigits); }

std::string ShortFloatToText(float value) { return GeneralText(value, kShortFloatDigits); }

Result BoolResult(bool value) { return Result(true, value ? "true" : "false"); }

std::string CopyDriverText(const char* text) { return text != nullptr ? text : ""; }

Result TextResult(const char* text) { return Result(true, CopyDriverText(text)); }

Result MissingParameter() { return Result(PALUMO_ERROR_MISSING_PARAMETER); }

}  // namespace palumo::plugin
