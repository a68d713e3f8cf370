#include "stream_number_text.h"

#include <locale>
#include <sstream>

namespace {

// The stream's own default; a whole number does not use it.
const int kDefaultPrecision = 6;

// One stream for every number, emptied each time: writing a number leaves nothing behind that the
// next one would see, and a fresh stream takes as long again as the number. Not for concurrent use.
template <typename Number>
std::string ClassicStreamText(Number value, int precision) {
    static std::ostringstream text = [] {
        std::ostringstream classic;
        classic.imbue(std::locale::classic());
        return classic;
    }();
    text.str(std::string());
    text.precision(precision);
    text << value;
    return text.str();
}

}  // namespace

std::string StreamNumberText(int value) { return ClassicStreamText(value, kDefaultPrecision); }

std::string StreamNumberText(float value, int precision) {
    return ClassicStreamText(value, precision);
}
