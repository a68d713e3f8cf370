// The conversions every command shares, against what they promise: whole numbers are read exactly
// when they are whole numbers in range, numbers written are read back unchanged and written as the
// stream code before them wrote them, floats are written as printf writes them, and "|" survives
// its escaping.
//
// An input is a byte that picks the property, then the bytes it is checked on: a text, or the
// four bytes of an int or a float.
#include <boost/lexical_cast.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "byte_reader.h"
#include "command/conversions.h"
#include "fuzz_require.h"
#include "stream_number_text.h"

namespace palumo::plugin {

namespace {

// Far beyond every range checked here, and far from overflowing while digits are added.
const long long kSaturated = 1LL << 40;
// Significant digits of FloatToText ("%.7g") and of ShortFloatToText ("%g").
const int kFloatDigits = 7;
const int kShortFloatDigits = 6;

// The number the text writes when it is an optional sign followed by decimal digits only.
std::optional<long long> WholeNumber(const std::string& text) {
    const bool hasSign = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string digits = text.substr(hasSign ? 1 : 0);
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kSaturated);
    }
    return text[0] == '-' ? -value : value;
}

void ToIntReadsExactlyTheWholeNumbersOfAnInt(const std::string& text) {
    const std::optional<long long> number = WholeNumber(text);
    const bool fits = number && *number >= std::numeric_limits<int>::min() &&
                      *number <= std::numeric_limits<int>::max();
    try {
        const int value = ToInt(text);
        FuzzRequire(fits && value == *number, "ToInt accepts only a whole number, unchanged", text);
    } catch (const boost::bad_lexical_cast&) {
        FuzzRequire(!fits, "ToInt accepts every whole number of an int", text);
    }
}

void ToLanguageWrapsSixteenBitMagnitudes(const std::string& text) {
    const std::optional<long long> number = WholeNumber(text);
    const long long magnitude = number ? (*number < 0 ? -*number : *number) : 0;
    const bool fits = number && magnitude <= std::numeric_limits<unsigned short>::max();
    try {
        const unsigned short value = ToLanguage(text);
        const auto expected =
            static_cast<unsigned short>(*number < 0 ? 65536 - magnitude : magnitude);
        FuzzRequire(fits && value == expected, "ToLanguage wraps a magnitude up to 65535", text);
    } catch (const boost::bad_lexical_cast&) {
        FuzzRequire(!fits, "ToLanguage accepts every magnitude up to 65535", text);
    }
}

void IntsAreReadBackUnchanged(std::uint32_t bits) {
    int value;
    std::memcpy(&value, &bits, sizeof value);
    const std::string text = IntToText(value);
    FuzzRequire(ToInt(text) == value, "ToInt reads back what IntToText wrote", text);
    FuzzRequire(text == StreamNumberText(value), "IntToText writes as the stream did", text);
}

std::string Printf(const char* format, float value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

void RequirePrintfsAndTheStreamsText(const std::string& written, const std::string& function,
                                     float value, const char* format, int digits) {
    FuzzRequire(written == Printf(format, value), function + " writes as " + format, written);
    FuzzRequire(written == StreamNumberText(value, digits), function + " writes as the stream did",
                written);
}

void FloatsAreWrittenAsPrintfAndTheStreamWroteThem(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    RequirePrintfsAndTheStreamsText(FloatToText(value), "FloatToText", value, "%.7g", kFloatDigits);
    RequirePrintfsAndTheStreamsText(ShortFloatToText(value), "ShortFloatToText", value, "%g",
                                    kShortFloatDigits);
}

void BarsSurviveTheirEscaping(const std::string& text) {
    const std::string escaped = EscapeBar(text);
    FuzzRequire(escaped.find('|') == std::string::npos, "EscapeBar leaves no |", escaped);
    // A text that holds "&vert;" already cannot be told from an escaped "|".
    if (text.find("&vert;") == std::string::npos) {
        FuzzRequire(UnescapeBar(escaped) == text, "UnescapeBar undoes EscapeBar", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    switch (input.Byte() % 5) {
        case 0:
            ToIntReadsExactlyTheWholeNumbersOfAnInt(input.Bytes(size));
            break;
        case 1:
            ToLanguageWrapsSixteenBitMagnitudes(input.Bytes(size));
            break;
        case 2:
            IntsAreReadBackUnchanged(input.Word());
            break;
        case 3:
            FloatsAreWrittenAsPrintfAndTheStreamWroteThem(input.Word());
            break;
        default:
            BarsSurviveTheirEscaping(input.Bytes(size));
            break;
    }
    return 0;
}

}  // namespace palumo::plugin
