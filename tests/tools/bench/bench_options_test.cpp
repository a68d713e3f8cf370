/*
 * Tests ParseBenchOptions. With no arguments it uses the plug-in path passed in and fixed defaults
 * for rounds, batch and requests. Options may come in any order, help and version win over unknown
 * arguments later in the list, and each wrong argument throws a UsageError whose message names it.
 */
#include "bench_options.h"

#include <gtest/gtest.h>

namespace {

const char kDefaultPlugin[] = "build/libPalumoClientDriver-client.so";

BenchOptions Parse(const std::vector<std::string>& arguments) {
    return ParseBenchOptions(arguments, kDefaultPlugin);
}

TEST(BenchOptions, DefaultsAndEveryOption) {
    const BenchOptions defaults = Parse({});
    EXPECT_EQ(defaults.pluginPath, kDefaultPlugin);
    EXPECT_EQ(defaults.rounds, 30u);
    EXPECT_EQ(defaults.batch, 100u);
    EXPECT_EQ(defaults.requests, 1000000u);
    EXPECT_FALSE(defaults.help);

    // The ranges differ: batch takes up to 100000, and requests takes more than that.
    const BenchOptions set =
        Parse({"--requests", "50", "--plugin", "other.so", "--rounds", "2", "--batch", "100000"});
    EXPECT_EQ(set.pluginPath, "other.so");
    EXPECT_EQ(set.rounds, 2u);
    EXPECT_EQ(set.batch, 100000u);
    EXPECT_EQ(set.requests, 50u);

    // The result is returned with help set even though an unknown option follows --help.
    EXPECT_TRUE(Parse({"--rounds", "2", "--help", "--no-such-option"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version", "--no-such-option"}).version);
}

TEST(BenchOptions, WrongArgumentsAreNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--rounds"}, "--rounds needs a value"},
        {{"--plugin"}, "--plugin needs a value"},
        {{"--rounds", "0"}, "--rounds takes a whole number from 1 to 100000, not '0'"},
        {{"--batch", "100001"}, "--batch takes a whole number from 1 to 100000, not '100001'"},
        {{"--requests", "-5"}, "--requests takes a whole number from 1 to 100000000, not '-5'"},
        {{"--requests", "1e6"}, "--requests takes a whole number from 1 to 100000000, not '1e6'"},
        {{"--rounds=3"}, "unknown argument '--rounds=3'"},
        {{"extra"}, "unknown argument 'extra'"},
    };
    // Each case must throw. A returned result is recorded as a failure naming its first argument,
    // and the message must match word for word, quoted argument included.
    for (const auto& [arguments, message] : cases) {
        try {
            Parse(arguments);
            ADD_FAILURE() << "accepted " << arguments.front();
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
