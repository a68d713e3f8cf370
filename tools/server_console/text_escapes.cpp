/*
 * Turns script text with escapes into raw bytes and back. Decoder walks the text once with a
 * shared position, pos_. Until copies plain characters and hands each backslash to Escape, which
 * returns one byte or, for \repeat, recurses into Until up to the closing brace. EncodeEscapes
 * goes the other way run by run and writes long runs of one byte as \repeat, so that decoding
 * gives back the same bytes.
 */
#include "text_escapes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "script_error.h"
#include "text/whole_number.h"

namespace {

// Upper bound on N in \repeat; EncodeEscapes caps a run at it too, so its output always decodes
// again.
constexpr unsigned long MaxRepeat = 1000000;
// A run of 15 equal bytes is written byte by byte; 16 become \repeat{16}{...}.
constexpr std::size_t ShortestEncodedRun = 16;
constexpr std::string_view RepeatName = "repeat{";

class Decoder {
public:
    // Keeps only a reference, so the text must outlive the decoder; DecodeEscapes uses it within
    // one expression.
    explicit Decoder(const std::string& text) : text_(text) {}

    std::string All() { return Until(false); }

private:
    // Decodes up to the end of the text or, inside \repeat's braces, up to the closing brace.
    std::string Until(bool closingBrace) {
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (closingBrace && c == '}') return out;
            if (c == '\\') {
                out += Escape();
            } else {
                out += c;
            }
        }
        if (closingBrace) throw ScriptError("\\repeat{N}{TEXT} has no closing '}'");
        return out;
    }

    std::string Escape() {
        if (pos_ == text_.size()) throw ScriptError("a lone '\\' at the end of the text");
        // Must come before the switch: otherwise the 'r' of "repeat{" would decode as a carriage
        // return followed by "epeat{".
        if (text_.compare(pos_, RepeatName.size(), RepeatName) == 0) return Repeat();
        const char c = text_[pos_++];
        switch (c) {
            case 'n':
                return "\n";
            case 'r':
                return "\r";
            case 't':
                return "\t";
            case 'x':
                return std::string(1, Hex());
            default:
                // \} lands here, which is how a brace inside \repeat's text is kept from closing
                // it.
                if (std::ispunct(static_cast<unsigned char>(c))) return std::string(1, c);
                throw ScriptError(std::string("unknown escape '\\") + c + "'");
        }
    }

    char Hex() {
        const std::string digits = text_.substr(pos_, 2);
        if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
            throw ScriptError("'\\x' needs two hexadecimal digits");
        }
        pos_ += 2;
        // Both digits were checked above, so stoi cannot fail and the value lies from 0 to 255.
        return static_cast<char>(std::stoi(digits, nullptr, 16));
    }

    std::string Repeat() {
        pos_ += RepeatName.size();
        const std::size_t close = text_.find('}', pos_);
        // N must be followed directly by "}{"; in \repeat{3}{ab} the first '}' comes after 3 and
        // '{' follows it.
        const bool braced = close != std::string::npos && text_.compare(close + 1, 1, "{") == 0;
        const std::optional<unsigned long> count =
            braced ? palumo::text::WholeNumber<unsigned long>(
                         std::string_view(text_).substr(pos_, close - pos_), 1, MaxRepeat)
                   : std::nullopt;
        if (!count) {
            throw ScriptError("write \\repeat{N}{TEXT} with N from 1 to " +
                              std::to_string(MaxRepeat));
        }
        // Skips "}{" so that Until starts at TEXT; the first '}' not escaped ends it, and TEXT may
        // hold a nested \repeat.
        pos_ = close + 2;
        const std::string unit = Until(true);
        std::string out;
        // The count is at most MaxRepeat, so this reserves the unit's size times at most that
        // many.
        out.reserve(unit.size() * *count);
        for (unsigned long i = 0; i < *count; ++i) out += unit;
        return out;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

std::string EncodeByte(unsigned char c, bool inBraces) {
    switch (c) {
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '}':
            // Only inside \repeat's braces does '}' need escaping, since Until stops at it there.
            return inBraces ? "\\}" : "}";
        default:
            break;
    }
    if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
    const char* const digits = "0123456789ABCDEF";
    // Any other byte becomes \x and two upper-case hex digits, high nibble first.
    return std::string("\\x") + digits[c >> 4] + digits[c & 0xF];
}

}  // namespace

std::string DecodeEscapes(const std::string& text) { return Decoder(text).All(); }

std::string EncodeEscapes(const std::string& bytes, Runs runs) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        // The end of the run of bytes[i]; npos means the run reaches the end of the bytes.
        const std::size_t runEnd = bytes.find_first_not_of(bytes[i], i);
        const std::size_t run = std::min<std::size_t>(
            (runEnd == std::string::npos ? bytes.size() : runEnd) - i, MaxRepeat);
        const auto c = static_cast<unsigned char>(bytes[i]);
        // With Runs::Kept, or a short run, each pass writes one byte.
        if (runs == Runs::Shortened && run >= ShortestEncodedRun) {
            out += "\\repeat{" + std::to_string(run) + "}{" + EncodeByte(c, true) + "}";
            i += run;
        } else {
            out += EncodeByte(c, false);
            ++i;
        }
    }
    return out;
}
