// The client against a scripted channel: typed values, the plug-in's errors, and above all that
// after a timeout no later reply is taken for the answer to another request.
#include "palumo/server/client.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scripted_channel.h"

namespace {

using palumo::server::Client;
using Script = std::deque<std::optional<std::string>>;
using Texts = std::vector<std::string>;

// Builds clients over a ScriptedChannel that records each request in sent and answers from the
// script in order. A nullopt entry gives no reply, so the call waiting on it throws Timeout.
class ClientTest : public ::testing::Test {
protected:
    Client Scripted(Script script) {
        return Client(std::make_unique<ScriptedChannel>(&sent, std::move(script)));
    }

    Texts sent;
};

TEST_F(ClientTest, TypedCallsSendTheirRequestsAndReadTheirValues) {
    // One reply per call in order; the last two both answer LastError, which asks for the code and
    // then the text.
    Client client =
        Scripted({"OK", "OK|true", "OK|45as15", "OK|84.81921", "OK|12.36;-1;nan", "OK|a&vert;b",
                  "OK|true", "OK|Sample&vert;Label", "OK|9", "OK|Dieser Wert ist nicht erlaubt"});
    client.Init("sim");
    EXPECT_TRUE(client.Connect());
    EXPECT_EQ(client.AngleName(0), "45as15");
    EXPECT_FLOAT_EQ(client.SpectralValue(0, 30), 84.81921f);
    // Spectrum splits the reply at semicolons and reads nan as a NaN value.
    const std::vector<float> spectrum = client.Spectrum(0);
    ASSERT_EQ(spectrum.size(), 3u);
    EXPECT_FLOAT_EQ(spectrum[1], -1.0f);
    EXPECT_TRUE(std::isnan(spectrum[2]));
    // Parameters go out with | escaped as &vert;, and replies come back unescaped, as the expected
    // sent list shows for Filter|UV and the label.
    EXPECT_EQ(client.Option("Filter|UV"), "a|b");
    EXPECT_TRUE(client.SetOption("Label", "batch 7|panel A"));
    EXPECT_EQ(client.AvailableSettings(), (Texts{"Sample", "Label"}));
    const palumo::server::DriverError error = client.LastError();
    EXPECT_EQ(error.code, 9);
    EXPECT_EQ(error.text, "Dieser Wert ist nicht erlaubt");
    EXPECT_EQ(sent, (Texts{"Init|sim|", "Connect|", "GetAngleValue|0|", "GetSpectralData|0|30|",
                           "GetSpectralDataAll|0|", "GetOption|Filter&vert;UV|",
                           "SetOption|Label|batch 7&vert;panel A|", "GetAvailableSettings|",
                           "GetLastErrorCode|", "GetLastErrorString|"}));
}

TEST_F(ClientTest, ErrorsAndRepliesOutsideTheProtocolAreTyped) {
    // A command error with text, a bare ERROR that is still a command error, a non-boolean, a
    // non-integer, and a greeting without OK, matched in order to the calls below.
    Client client = Scripted({"ERROR|No driver loaded", "ERROR", "OK|maybe", "OK|1.5", "Hello|"});
    try {
        client.Measure();
        FAIL() << "no error";
    } catch (const palumo::server::CommandError& error) {
        EXPECT_STREQ(error.what(), "No driver loaded");
    }
    EXPECT_THROW(client.Measure(), palumo::server::CommandError);
    EXPECT_THROW(client.IsConnected(), palumo::server::ProtocolError);
    EXPECT_THROW(client.AngleCount(), palumo::server::ProtocolError);
    EXPECT_THROW(client.Hello(), palumo::server::ProtocolError);
    // A parameter that would end early, or come back otherwise than it went, never goes out.
    EXPECT_THROW(client.Execute("a|b"), std::invalid_argument);
    EXPECT_THROW(client.CalibrateStep(std::string("w\0", 2)), std::invalid_argument);
    EXPECT_THROW(client.SetOption("Label", "a&vert;b"), std::invalid_argument);
    EXPECT_THROW(client.Option("a&vert;b"), std::invalid_argument);
    // Only the five calls above reached the channel; none of the four refused parameters was sent.
    EXPECT_EQ(sent.size(), 5u);
    // With the script used up, the next call reports ConnectionLost.
    EXPECT_THROW(client.Hello(), palumo::server::ConnectionLost);
}

TEST_F(ClientTest, AReplyWithAZeroByteIsNoValue) {
    // The explicit lengths 12 and 9 keep the embedded NUL inside each string.
    Client client = Scripted({std::string("OK|SIM\0-0001", 12), std::string("ERROR|a\0b", 9)});
    EXPECT_THROW(client.SerialNumber(), palumo::server::ProtocolError);
    EXPECT_THROW(client.Measure(), palumo::server::ProtocolError);
}

TEST_F(ClientTest, EachRequestHasTheTimeoutOfItsKind) {
    palumo::server::Timeouts timeouts;
    timeouts.quick = std::chrono::milliseconds(1);
    timeouts.load = std::chrono::milliseconds(2);
    timeouts.instrument = std::chrono::milliseconds(3);
    Client client(std::make_unique<ScriptedChannel>(&sent, Script{}), timeouts);
    // Init takes the load timeout, while Measure, Execute and CalibrateStep take the instrument
    // one. Any other request takes the quick one, even one without a trailing bar.
    const std::vector<std::pair<std::string, std::chrono::milliseconds>> kinds = {
        {"Init|sim|", timeouts.load},
        {"Measure|", timeouts.instrument},
        {"Execute|slow 9|", timeouts.instrument},
        {"CalibrateStep|White|", timeouts.instrument},
        {"GetAngles|", timeouts.quick},
        {"Hello", timeouts.quick},
    };
    for (const auto& [request, timeout] : kinds)
        EXPECT_EQ(client.TimeoutFor(request), timeout) << request;
}

TEST_F(ClientTest, AfterATimeoutTheLateReplyIsDroppedAndEachCallGetsItsOwnAnswer) {
    Client client = Scripted({
        std::nullopt,  // Measure: given up on
        "OK|true",     // Measure's late reply, dropped
        "OK|Hello",    // the greeting: in step again
        "OK|false",    // IsConnected's own answer
        std::nullopt,  // Calibrate: given up on
        std::nullopt,  // still nothing while resynchronising: IsDataReady is not even sent
        "OK|true",     // Calibrate's late reply
        "OK|Hello",    // the first greeting
        "OK|Hello",    // the second greeting
        "OK|true",     // IsDataReady's own answer
    });
    EXPECT_THROW(client.Measure(), palumo::server::Timeout);
    // After a timeout the next call first sends Hello and skips replies until the greeting, so
    // Measure's late true is dropped and IsConnected gets false.
    EXPECT_FALSE(client.IsConnected());
    EXPECT_THROW(client.Calibrate(), palumo::server::Timeout);
    // The resynchronising Hello gets no reply, so IsDataReady times out before it is ever sent.
    EXPECT_THROW(client.IsDataReady(), palumo::server::Timeout);
    // The client owes itself two greetings now: it skips Calibrate's late true and reads both
    // greetings before IsDataReady goes out.
    EXPECT_TRUE(client.IsDataReady());
    EXPECT_EQ(sent, (Texts{"Measure|", "Hello|", "IsConnected|", "Calibrate|", "Hello|", "Hello|",
                           "IsDataReady|"}));
}

TEST_F(ClientTest, AResynchronisationThatDoesNotEndOnTheGreetingIsAProtocolError) {
    Client client = Scripted({std::nullopt, "OK|true", "OK|true"});
    EXPECT_THROW(client.Measure(), palumo::server::Timeout);
    // The reply after Measure's late one is true, not the greeting, so resynchronisation fails
    // with ProtocolError and IsConnected is never sent.
    EXPECT_THROW(client.IsConnected(), palumo::server::ProtocolError);
    EXPECT_EQ(sent, (Texts{"Measure|", "Hello|"}));
}

}  // namespace
