#include "command/float_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace palumo::plugin {

namespace {

// Exact integer arithmetic on a float's value times a power of ten needs this many bits within the
// fast range below.
__extension__ typedef unsigned __int128 Wide;

// Floats from 2^-40 to 2^40 (spectra and every other measured value) take the fast way: their
// value times the power of ten that leaves the wanted digits before the point, as a fraction of two
// integers, fits in 128 bits. Others take std::to_chars.
const int kFastExponentLimit = 40;
// The parts of an IEEE single: 23 stored mantissa bits below 8 exponent bits biased by 127.
const int kStoredMantissaBits = std::numeric_limits<float>::digits - 1;
const std::uint32_t kStoredMantissaMask = (1u << kStoredMantissaBits) - 1;
const std::uint32_t kExponentMask = 0xFF;
const int kExponentBias = 127;
// log10(2) * 2^18, to within one for every float exponent: a first guess at the decimal exponent.
const int kLog10Of2Scaled = 78913;
const int kLog10Of2Shift = 18;
const int kMaxDigits = 9;
const int kRadix = 10;
// printf's "%g" writes a number in its exponent form below 1e-4 and from 10^digits on.
const int kSmallestFixedExponent = -4;
// Room for any float in up to nine digits, "-1.23456789e-45", to spare.
const int kTextCapacity = 24;

// Every power of ten the fast range needs, and more: 10^38 is the largest in 128 bits.
const int kPowersOfTen = 39;

struct PowerTable {
    Wide power[kPowersOfTen];

    constexpr PowerTable() : power() {
        power[0] = 1;
        for (int exponent = 1; exponent < kPowersOfTen; ++exponent) {
            power[exponent] = power[exponent - 1] * kRadix;
        }
    }
};

constexpr PowerTable kPowerTable;

Wide PowerOfTen(int exponent) { return kPowerTable.power[exponent]; }

// numerator / (divisor * 2^shift): the divisor is 1 unless the value is 10^digits or more, so the
// usual division is a shift.
struct Fraction {
    Wide numerator;
    Wide divisor;
    int shift;

    Wide Denominator() const { return divisor << shift; }
    Wide Quotient() const { return (divisor == 1 ? numerator : numerator / divisor) >> shift; }
};

// mantissa * 2^binaryExponent * 10^decimalExponent.
Fraction Scaled(std::uint32_t mantissa, int binaryExponent, int decimalExponent) {
    Fraction fraction{mantissa, 1, 0};
    if (decimalExponent >= 0) {
        fraction.numerator *= PowerOfTen(decimalExponent);
    } else {
        fraction.divisor = PowerOfTen(-decimalExponent);
    }
    if (binaryExponent >= 0) {
        fraction.numerator <<= binaryExponent;
    } else {
        fraction.shift = -binaryExponent;
    }
    return fraction;
}

// The fraction rounded to the nearest integer, an exact half to the even one, as printf rounds.
Wide RoundedHalfEven(const Fraction& fraction) {
    const Wide quotient = fraction.Quotient();
    const Wide denominator = fraction.Denominator();
    const Wide twiceRemainder = 2 * (fraction.numerator - quotient * denominator);
    const bool up =
        twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1);
    return up ? quotient + 1 : quotient;
}

char* WriteDigits(char* out, std::uint64_t value) {
    return std::to_chars(out, out + kMaxDigits + 1, value).ptr;
}

// Removes the zeros that end the fraction digits, and the point when none is left, as "%g" does.
char* TrimFraction(char* begin, char* end) {
    char* point = begin;
    while (point != end && *point != '.') ++point;
    if (point == end) return end;
    while (end[-1] == '0') --end;
    return end[-1] == '.' ? end - 1 : end;
}

// The significant digits, with the exponent of the first one, of the value in the fast range.
struct Significant {
    std::uint64_t digits;  // exactly `count` of them
    int exponent;
};

// A finite float's magnitude as mantissa * 2^exponent.
struct Binary {
    std::uint32_t mantissa;
    int exponent;
};

// Only for the fast range, where every float is normal.
Binary Decompose(float magnitude) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> kStoredMantissaBits) & kExponentMask);
    return {(bits & kStoredMantissaMask) | (1u << kStoredMantissaBits),
            biased - kExponentBias - kStoredMantissaBits};
}

bool InFastRange(float magnitude) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int exponent =
        static_cast<int>((bits >> kStoredMantissaBits) & kExponentMask) - kExponentBias;
    return exponent >= -kFastExponentLimit && exponent < kFastExponentLimit;
}

Significant RoundToDigits(float magnitude, int count) {
    const Binary binary = Decompose(magnitude);
    const Wide lowest = PowerOfTen(count - 1);
    const Wide beyond = lowest * kRadix;
    // The guess may be one off; the integer part of the scaled value tells which way.
    const int leadingBitExponent = binary.exponent + kStoredMantissaBits;
    int exponent = leadingBitExponent * kLog10Of2Scaled / (1 << kLog10Of2Shift);
    Fraction scaled = Scaled(binary.mantissa, binary.exponent, count - 1 - exponent);
    for (Wide whole = scaled.Quotient(); whole < lowest || whole >= beyond;
         whole = scaled.Quotient()) {
        exponent += whole < lowest ? -1 : 1;
        scaled = Scaled(binary.mantissa, binary.exponent, count - 1 - exponent);
    }
    Wide rounded = RoundedHalfEven(scaled);
    if (rounded == beyond) {
        rounded = lowest;
        ++exponent;
    }
    return {static_cast<std::uint64_t>(rounded), exponent};
}

char* WriteFixed(char* out, const Significant& value, int count) {
    char digits[kMaxDigits + 1];
    WriteDigits(digits, value.digits);
    char* const begin = out;
    if (value.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int zero = value.exponent + 1; zero < 0; ++zero) *out++ = '0';
        out = std::copy_n(digits, count, out);
    } else {
        out = std::copy_n(digits, value.exponent + 1, out);
        *out++ = '.';
        out = std::copy_n(digits + value.exponent + 1, count - 1 - value.exponent, out);
    }
    return TrimFraction(begin, out);
}

char* WriteExponential(char* out, const Significant& value, int count) {
    char digits[kMaxDigits + 1];
    WriteDigits(digits, value.digits);
    char* const begin = out;
    *out++ = digits[0];
    *out++ = '.';
    out = TrimFraction(begin, std::copy_n(digits + 1, count - 1, out));
    *out++ = 'e';
    *out++ = value.exponent < 0 ? '-' : '+';
    const int magnitude = value.exponent < 0 ? -value.exponent : value.exponent;
    if (magnitude < kRadix) *out++ = '0';
    return WriteDigits(out, static_cast<std::uint64_t>(magnitude));
}

}  // namespace

std::string GeneralFloatText(float value, int digits) {
    char text[kTextCapacity];
    const float magnitude = value < 0 ? -value : value;
    if (digits < 1 || digits > kMaxDigits || !InFastRange(magnitude)) {
        return std::string(
            text,
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr);
    }
    char* out = text;
    if (value < 0) *out++ = '-';
    const Significant rounded = RoundToDigits(magnitude, digits);
    const bool fixed = rounded.exponent >= kSmallestFixedExponent && rounded.exponent < digits;
    out = fixed ? WriteFixed(out, rounded, digits) : WriteExponential(out, rounded, digits);
    return std::string(text, out);
}

}  // namespace palumo::plugin
