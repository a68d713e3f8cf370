#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <clocale>
#include <limits>
#include <locale>
#include <string>

#include "command/conversions.h"

namespace palumo::plugin {

namespace {

TEST(Conversions, ToIntReadsOneSignedDecimalNumberAndNothingElse) {
    EXPECT_EQ(ToInt("12"), 12);
    EXPECT_EQ(ToInt("+12"), 12);
    EXPECT_EQ(ToInt("-3"), -3);
    EXPECT_EQ(ToInt("007"), 7);
    EXPECT_EQ(ToInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(ToInt("2147483647"), std::numeric_limits<int>::max());
    for (const char* refused : {" 12", "12 ", "1.0", "0x10", "2147483648", "-2147483649", "", "+",
                                "-", "+-1", "1e3", "\t1", "12|"}) {
        EXPECT_THROW(ToInt(refused), boost::bad_lexical_cast) << '"' << refused << '"';
    }
}

TEST(Conversions, ToLanguageWrapsNegativeNumbersIntoSixteenBits) {
    EXPECT_EQ(ToLanguage("1031"), 1031);
    EXPECT_EQ(ToLanguage("65535"), 65535);
    EXPECT_EQ(ToLanguage("-1"), 65535);
    EXPECT_EQ(ToLanguage("-0"), 0);
    EXPECT_EQ(ToLanguage("-65535"), 1);
    for (const char* refused : {"65536", "-65536", "en", "", " 1031", "99999999999999999999"}) {
        EXPECT_THROW(ToLanguage(refused), boost::bad_lexical_cast) << '"' << refused << '"';
    }
}

TEST(Conversions, TheConversionFailureCarriesBoostsText) {
    try {
        ToInt("x");
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "bad lexical cast: source type value could not be interpreted as target");
    }
}

// What a host process may have made its default: a decimal comma and digits in groups of three.
class GermanStyleNumbers : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// What the replies hold whatever locale the host process made its default.
void ExpectClassicNumbers() {
    EXPECT_EQ(IntToText(1234567), "1234567");
    EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToText(-1), "-1");
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(FloatToText(0.5f), "0.5");
    EXPECT_EQ(FloatToText(12.3456789f), "12.34568");
    EXPECT_EQ(FloatToText(0.00001f), "1e-05");
    EXPECT_EQ(FloatToText(0.1f), "0.1");
    EXPECT_EQ(FloatToText(100000000.0f), "1e+08");
    EXPECT_EQ(FloatToText(123.0f), "123");
    EXPECT_EQ(FloatToText(1234567.0f), "1234567");
    EXPECT_EQ(FloatToText(12345678.0f), "1.234568e+07");
    EXPECT_EQ(ShortFloatToText(12.3456789f), "12.3457");
    EXPECT_EQ(ShortFloatToText(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ToInt("1234567"), 1234567);
    EXPECT_THROW(ToInt("1.234.567"), boost::bad_lexical_cast);
}

TEST(Conversions, NumbersAreWrittenAsPrintfWritesThemWhateverTheLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new GermanStyleNumbers));
    ExpectClassicNumbers();
    std::locale::global(previous);
}

// The names a German locale goes by: glibc's (the Linux test build makes it) and Windows'.
const char* const kGermanLocaleNames[] = {"de_DE.UTF-8", "German_Germany.1252"};

// The C library's locale of a host process that took the user's German settings: printf and the
// rest of the C library write a decimal comma.
class GermanCLocale {
public:
    GermanCLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : kGermanLocaleNames) {
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        }
        made_ = false;
    }
    ~GermanCLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

    bool Made() const { return made_; }

private:
    const std::string previous_;
    bool made_ = true;
};

TEST(Conversions, NumbersKeepTheirPointUnderTheHostsGermanCLocale) {
    const GermanCLocale german;
    if (!german.Made()) GTEST_SKIP() << "No German locale can be set here";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ExpectClassicNumbers();
}

}  // namespace

}  // namespace palumo::plugin
