// The C interface's own answers: every refusal says why, nothing refused is sent, and the calls
// that only C has (timeouts, the greeting, the version, the escape helpers) do what they say.
#include "palumo/server/palumo_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palumo_version.h"
#include "scratch_log.h"

namespace {

const unsigned kTimeoutMs = 5000;
const std::size_t kValueCapacity = 64;

// Each test opens its own in-process handle on the plug-in and closes it afterwards; the
// ScratchLog is already in place when SetUp opens the handle.
class CInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = palumo_open_in_process(PALUMO_PLUGIN_PATH);
        ASSERT_NE(client, nullptr) << palumo_open_message();
    }
    void TearDown() override { palumo_close(client); }

    const ScratchLog log;
    palumo_client* client = nullptr;
};

TEST_F(CInterfaceTest, RefusedArgumentsSayWhyAndAreNeverSent) {
    char value[kValueCapacity];
    char small[2];
    struct Refusal {
        const char* request;
        char* value;
        std::size_t capacity;
        const char* message;
    };
    // Each refusal pairs one bad argument with the message palumo_message must give afterwards.
    // The last refusal offers two bytes where the value needs six.
    const std::vector<Refusal> refusals = {
        {nullptr, value, sizeof value, "request is null"},
        {"Hello|", nullptr, sizeof value, "value is null"},
        {"Hello", value, sizeof value,
         "\"Hello\" is no command text: a name of letters and digits, then \"|\""},
        {"|Hello|", value, sizeof value,
         "\"|Hello|\" is no command text: a name of letters and digits, then \"|\""},
        {"Hello|", small, sizeof small, "the value takes 6 bytes, value holds 2"},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(palumo_call(client, refusal.request, kTimeoutMs, refusal.value, refusal.capacity),
                  PALUMO_INVALID_ARGUMENT);
        EXPECT_STREQ(palumo_message(client), refusal.message);
    }
    // None of the refused calls left a request waiting for its answer.
    EXPECT_EQ(palumo_unanswered(client), 0u);
    EXPECT_EQ(palumo_call(client, "GetSerialNumber|", kTimeoutMs, value, sizeof value),
              PALUMO_COMMAND_ERROR);
    EXPECT_STREQ(palumo_message(client), "No driver loaded");
    // palumo_hello succeeds and clears the message that the command error left behind.
    EXPECT_EQ(palumo_hello(client, kTimeoutMs), PALUMO_OK);
    EXPECT_STREQ(palumo_message(client), "") << "a call that succeeds leaves no message";

    float spectrum[2];
    std::size_t written = 0;
    // Init with the sim driver makes the spectrum available. Asking with room for 2 values is
    // refused, but written still reports the 31 the call would need.
    ASSERT_EQ(palumo_call(client, "Init|sim|", kTimeoutMs, value, sizeof value), PALUMO_OK);
    EXPECT_EQ(palumo_spectrum(client, 0, kTimeoutMs, spectrum, 2, &written),
              PALUMO_INVALID_ARGUMENT);
    EXPECT_EQ(written, 31u);
    EXPECT_STREQ(palumo_message(client), "the spectrum has 31 values, values holds 2");
}

// palumo_open_message takes no handle, because a failed open returns none.
TEST_F(CInterfaceTest, OpeningSaysWhyItFailed) {
    EXPECT_EQ(palumo_open_in_process(nullptr), nullptr);
    EXPECT_STREQ(palumo_open_message(), "plugin_path is null");
    EXPECT_EQ(palumo_open_in_process("no-such-plugin"), nullptr);
    EXPECT_NE(std::string(palumo_open_message()).find("cannot load the plug-in no-such-plugin"),
              std::string::npos)
        << palumo_open_message();
}

TEST_F(CInterfaceTest, TheVersionTheTimeoutsAndTheDefaultTimeout) {
    char value[kValueCapacity];
    ASSERT_EQ(palumo_plugin_version(client, kTimeoutMs, value, sizeof value), PALUMO_OK);
    EXPECT_STREQ(value, PALUMO_VERSION);

    // Zero-initialised, then filled by get; quick and resynchronise show their defaults of 5000
    // and 120000 ms.
    palumo_timeouts timeouts{};
    ASSERT_EQ(palumo_get_timeouts(client, &timeouts), PALUMO_OK);
    EXPECT_EQ(timeouts.quick_ms, 5000u);
    EXPECT_EQ(timeouts.resynchronise_ms, 120000u);
    // Only the instrument timeout is lowered, to 200 ms, and set on the handle so that calls
    // passing PALUMO_DEFAULT_TIMEOUT use it.
    timeouts.instrument_ms = 200;
    ASSERT_EQ(palumo_set_timeouts(client, &timeouts), PALUMO_OK);
    // Execute with slow 1000 makes the sim slow, so Measure below outlasts its 200 ms.
    for (const char* request : {"Init|sim|", "Connect|", "Calibrate|", "Execute|slow 1000|"}) {
        ASSERT_EQ(palumo_call(client, request, PALUMO_DEFAULT_TIMEOUT, value, sizeof value),
                  PALUMO_OK)
            << request;
    }
    EXPECT_EQ(palumo_call(client, "Measure|", PALUMO_DEFAULT_TIMEOUT, value, sizeof value),
              PALUMO_TIMEOUT)
        << "Measure took the instrument's timeout of the handle";
    // The timed-out Measure stays counted as unanswered until its late reply is drained.
    EXPECT_EQ(palumo_unanswered(client), 1u);
    // This call still gets its own answer, true, and by then Measure's late reply has been
    // consumed, so nothing is left unanswered.
    EXPECT_EQ(palumo_call(client, "IsDataReady|", kTimeoutMs, value, sizeof value), PALUMO_OK);
    EXPECT_STREQ(value, "true");
    EXPECT_EQ(palumo_unanswered(client), 0u);
}

TEST(CInterfaceEscapes, EscapeAndUnescapeSayTheSizeTheyNeed) {
    struct Case {
        palumo_status (*convert)(const char*, char*, size_t, size_t*);
        const char* text;
        std::size_t capacity;
        palumo_status status;
        const char* converted;
        std::size_t needed;
    };
    // needed counts the terminating NUL. For example, a|b escapes to the eight characters
    // a&vert;b, so 9 bytes fit exactly, and 8 are refused while still reporting 9. Text that
    // already holds &vert; is refused outright with needed 0.
    const std::vector<Case> cases = {
        {palumo_escape, "batch 7|panel A", 32, PALUMO_OK, "batch 7&vert;panel A", 21},
        {palumo_escape, "a|b", 9, PALUMO_OK, "a&vert;b", 9},
        {palumo_escape, "a|b", 8, PALUMO_INVALID_ARGUMENT, "", 9},
        {palumo_escape, "a&vert;b", 32, PALUMO_INVALID_ARGUMENT, "", 0},
        {palumo_unescape, "Sample&vert;Label", 32, PALUMO_OK, "Sample|Label", 13},
        {palumo_unescape, "plain", 5, PALUMO_INVALID_ARGUMENT, "", 6},
    };
    // Each refused conversion must leave out empty, since its expected converted text is empty.
    for (const Case& test : cases) {
        char out[kValueCapacity] = "";
        std::size_t needed = 0;
        EXPECT_EQ(test.convert(test.text, out, test.capacity, &needed), test.status) << test.text;
        EXPECT_STREQ(out, test.converted) << test.text;
        EXPECT_EQ(needed, test.needed) << test.text;
    }
}

}  // namespace
