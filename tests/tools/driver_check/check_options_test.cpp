/*
 * Tests ParseCheckOptions. Exactly one DRIVER is required, and --timeout takes whole seconds from
 * 1 to 3600, with 10 seconds by default. --json, --session and --report-to are optional. Help and
 * version win over arguments that would otherwise be refused, and each wrong argument throws a
 * UsageError whose text is compared word for word.
 */
#include "check_options.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckOptions, DefaultsAndEveryOption) {
    const CheckOptions defaults = ParseCheckOptions({"drivers/Palumo/sim.so"});
    EXPECT_EQ(defaults.driver, "drivers/Palumo/sim.so");
    EXPECT_EQ(defaults.limit, std::chrono::seconds(10));
    EXPECT_FALSE(defaults.json);
    EXPECT_FALSE(defaults.help);

    // Options and the driver may come in any order, and 3600 is the largest timeout taken.
    const CheckOptions set = ParseCheckOptions({"--timeout", "3600", "brisa.dll", "--json"});
    EXPECT_EQ(set.driver, "brisa.dll");
    EXPECT_EQ(set.limit, std::chrono::seconds(3600));
    EXPECT_TRUE(set.json);
    // reportTo stays empty unless --report-to is given.
    EXPECT_TRUE(set.reportTo.empty());

    // What the parent gives its checking child.
    const CheckOptions child = ParseCheckOptions({"a.so", "--session", "4f", "--report-to", "7"});
    EXPECT_EQ(child.session, "4f");
    EXPECT_EQ(child.reportTo, "7");

    EXPECT_TRUE(ParseCheckOptions({"--json", "--help", "--no-such-option"}).help);
    EXPECT_TRUE(ParseCheckOptions({"-h"}).help);
    // With --version, a second driver is not refused.
    EXPECT_TRUE(ParseCheckOptions({"--version", "a.so", "b.so"}).version);
}

TEST(CheckOptions, WrongArgumentsAreNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no DRIVER given"},
        {{"--json"}, "no DRIVER given"},
        {{"a.so", "b.so"}, "unknown argument 'b.so'"},
        {{"--timeout"}, "--timeout needs a value"},
        {{"a.so", "--timeout", "0"},
         "--timeout takes a whole number of seconds from 1 to 3600, not '0'"},
        {{"--timeout", "1.5", "a.so"},
         "--timeout takes a whole number of seconds from 1 to 3600, not '1.5'"},
        {{"--timeout", "3601", "a.so"},
         "--timeout takes a whole number of seconds from 1 to 3600, not '3601'"},
        {{"--timeout=5", "a.so"}, "unknown argument '--timeout=5'"},
        {{"a.so", "--report-to"}, "--report-to needs a value"},
        {{"a.so", "--session"}, "--session needs a value"},
    };
    // A missing driver is reported even when only options are given, and an option that needs a
    // value fails when it comes last.
    for (const auto& [arguments, message] : cases) {
        try {
            ParseCheckOptions(arguments);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
