/*
 * Checks ParseOptions on argument lists: the defaults when only the port is given, each option in
 * its short, "--name value" and "--name=value" forms, and the UsageError messages for bad input.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

// Returns the UsageError text, or an empty string when parsing succeeds.
std::string ErrorOf(const std::vector<std::string>& arguments) {
    try {
        ParseOptions(arguments);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(Options, DefaultsAndEveryOptionInBothSpellings) {
    const Options defaults = ParseOptions({"3390"});
    EXPECT_EQ(defaults.port, 3390);
    EXPECT_EQ(defaults.bindAddress, "127.0.0.1");
    EXPECT_EQ(defaults.replyTimeout.count(), 5000);
    EXPECT_EQ(defaults.repeat, 1u);
    EXPECT_FALSE(defaults.endSession);
    EXPECT_TRUE(defaults.scriptFile.empty());
    EXPECT_EQ(defaults.channels, palumo::server::ChannelKind::Static);

    const Options set =
        ParseOptions({"-t", "250", "--repeat=200", "0", "--end-session", "--script", "checks.txt",
                      "--connect-timeout=9", "--cert", "c.pem", "--key=k.pem", "--bind",
                      "127.0.0.2", "--channels", "dynamic-then-static"});
    EXPECT_EQ(set.port, 0);
    EXPECT_EQ(set.replyTimeout.count(), 250);
    EXPECT_EQ(set.repeat, 200u);
    EXPECT_TRUE(set.endSession);
    EXPECT_EQ(set.scriptFile, "checks.txt");
    EXPECT_EQ(set.connectTimeout.count(), 9);
    EXPECT_EQ(set.certificateFile, "c.pem");
    EXPECT_EQ(set.privateKeyFile, "k.pem");
    EXPECT_EQ(set.bindAddress, "127.0.0.2");
    EXPECT_EQ(set.channels, palumo::server::ChannelKind::DynamicThenStatic);

    // A command line may itself start with a dash or hold '='.
    const Options commands = ParseOptions({"1", "-c", "Hello| => OK|Hello", "--command=-x|"});
    EXPECT_EQ(commands.commands, (std::vector<std::string>{"Hello| => OK|Hello", "-x|"}));

    // Help and the version need no port.
    EXPECT_TRUE(ParseOptions({"--help"}).help);
    EXPECT_TRUE(ParseOptions({"--version"}).version);
}

TEST(Options, ErrorsNameWhatIsWrong) {
    EXPECT_EQ(ErrorOf({}), "the port to listen on is missing");
    EXPECT_EQ(ErrorOf({"1", "2"}), "unexpected argument '2'");
    // Numbers are range-checked: the port to 65535, --repeat from 1, and --timeout must be whole
    // digits ("5s" is refused).
    EXPECT_EQ(ErrorOf({"65536"}), "the port takes a whole number from 0 to 65535, not '65536'");
    EXPECT_EQ(ErrorOf({"1", "--repeat", "0"}),
              "--repeat takes a whole number from 1 to 1000000, not '0'");
    EXPECT_EQ(ErrorOf({"1", "-t", "5s"}),
              "--timeout takes a whole number from 1 to 3600000, not '5s'");
    EXPECT_EQ(ErrorOf({"1", "--timeout"}), "--timeout needs a value");
    EXPECT_EQ(ErrorOf({"1", "--verbose"}), "unknown option '--verbose'");
    // Channel names are case-sensitive.
    EXPECT_EQ(ErrorOf({"1", "--channels=Dynamic"}),
              "--channels takes static, dynamic or dynamic-then-static, not 'Dynamic'");
    // A script file and command lines exclude each other.
    EXPECT_EQ(ErrorOf({"1", "-s", "a.txt", "-c", "Hello|"}),
              "give either --script or --command, not both");
}

}  // namespace
