#include "commands/conversions.h"

#include <boost/lexical_cast.hpp>
#include <locale>
#include <sstream>

namespace {

// Checks the form that every whole-number parameter must have before Boost reads the digits, so
// the accepted texts do not depend on a Boost release.
void RequireWholeNumber(const std::string& text) {
    std::string::size_type digits = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) digits = 1;
    if (digits == text.size()) throw boost::bad_lexical_cast();
    for (std::string::size_type i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw boost::bad_lexical_cast();
    }
}

// Written in the classic locale: a host process may have made grouping or a decimal comma the
// default, and the reply texts must not follow it.
template <typename Number>
std::string ClassicText(Number value, int precision = 6) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(precision);
    text << value;
    return text.str();
}

}  // namespace

int ToInt(const std::string& text) {
    RequireWholeNumber(text);
    return boost::lexical_cast<int>(text[0] == '+' ? text.substr(1) : text);
}

unsigned short ToLanguage(const std::string& text) {
    RequireWholeNumber(text);
    const bool negative = text[0] == '-';
    const std::string digits = text[0] == '+' || negative ? text.substr(1) : text;
    const unsigned short magnitude = boost::lexical_cast<unsigned short>(digits);
    return negative ? static_cast<unsigned short>(-magnitude) : magnitude;
}

std::string IntToText(int value) { return ClassicText(value); }

std::string FloatToText(float value) { return ClassicText(value, 7); }

std::string ShortFloatToText(float value) { return ClassicText(value, 6); }

Result BoolResult(bool value) { return Result(true, value ? "true" : "false"); }

std::string CopyDriverText(const char* text) { return text != nullptr ? text : ""; }

Result TextResult(const char* text) { return Result(true, CopyDriverText(text)); }

Result MissingParameter() { return Result("Missing parameter"); }

std::string ReplaceAll(const std::string& subject, const std::string& pattern,
                       const std::string& replacement) {
    if (pattern.empty()) return subject;
    std::string result;
    std::string::size_type position = 0;
    for (std::string::size_type hit = subject.find(pattern); hit != std::string::npos;
         hit = subject.find(pattern, position)) {
        result.append(subject, position, hit - position).append(replacement);
        position = hit + pattern.size();
    }
    return result.append(subject, position, std::string::npos);
}

std::string EscapeBar(const std::string& text) { return ReplaceAll(text, "|", "&vert;"); }

std::string UnescapeBar(const std::string& text) { return ReplaceAll(text, "&vert;", "|"); }
