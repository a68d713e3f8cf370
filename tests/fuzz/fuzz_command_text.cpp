// The whole command road in one process: a command text through Instrument::Execute and
// FormatReply, with the recording driver loaded, so that fuzzed parameters reach the conversions
// and the driver calls.
//
// An input is a command text. A line after it, when there is one, is what every driver function
// answers (read as a flag, a number or a text, see recording_driver.cpp), so that the driver's
// answers are fuzzed too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "command/command_text.h"
#include "command/instrument.h"
#include "driver/driver_functions.h"
#include "driver/driver_location.h"
#include "fuzz_log.h"
#include "fuzz_require.h"
#include "platform/platform.h"
#include "recording_driver_control.h"
#include "reply_shape.h"

namespace palumo::plugin {

namespace {

const char kLoadRecordingDriver[] = "Init|recording|";

class CommandRoad {
public:
    CommandRoad() {
        // libFuzzer keeps counting coverage in every instrumented library it has seen loaded, so
        // none may be unmapped under it: this handle, never closed, keeps the failing load of
        // "incomplete" from unmapping it.
        platform::OpenLibrary(RecordingDriverControl::LibraryPath("incomplete").c_str());
        SetModuleDirectory(RecordingDriverControl::PluginFolder());
        LoadRecordingDriver();
    }

    // The reply to the command, the driver answering every call with answer (or with its
    // defaults when there is none).
    std::string Reply(const std::string& command, const std::optional<std::string>& answer) {
        log_.Trim();
        driver_.Reset();
        if (answer) AnswerEverywhere(*answer);
        std::string reply;
        try {
            reply = FormatReply(instrument_.Execute(command));
        } catch (...) {
            FuzzFail("Execute let an exception out", command);
        }
        // Any Init, failed or not, drops the driver it had: the next input starts with it again.
        if (command.compare(0, 4, "Init") == 0) LoadRecordingDriver();
        return reply;
    }

    // Every call the driver had for the last reply.
    std::string DriverCalls() const { return driver_.Calls(); }

private:
    void LoadRecordingDriver() {
        const std::string reply = FormatReply(instrument_.Execute(kLoadRecordingDriver));
        FuzzRequire(reply == "OK", "the recording driver loads", reply);
    }

    void AnswerEverywhere(const std::string& answer) {
#define PALUMO_ANSWER(name, result, parameters) driver_.SetAnswer(#name, answer);
        PALUMO_DRIVER_FUNCTIONS(PALUMO_ANSWER)
#undef PALUMO_ANSWER
    }

    FuzzLog log_;  // first: every line, from the first one on, goes to its folder
    RecordingDriverControl driver_;
    Instrument instrument_;
};

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CommandRoad road;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string::size_type lineEnd = input.find('\n');
    const std::string command = input.substr(0, lineEnd);
    std::optional<std::string> answer;
    if (lineEnd != std::string::npos) answer = input.substr(lineEnd + 1);

    const std::string reply = road.Reply(command, answer);
    FuzzRequire(IsReplyText(reply), "a reply is OK or ERROR, alone or with |value", reply);

    const std::string name = ParseCommandName(command);
    if ((name == "GetOption" || name == "GetAvailableSettings") && StartsWith(reply, "OK|")) {
        FuzzRequire(reply.find('|', 3) == std::string::npos, name + " sends every | as &vert;",
                    reply);
    }
    // A request refused for its parameters must not have half run on the instrument.
    if (name != "Init" && (reply == "ERROR|Missing parameter" ||
                           StartsWith(reply, "ERROR|Error executing command"))) {
        FuzzRequire(road.DriverCalls().empty(), "a refused request never reaches the driver",
                    command);
    }
    return 0;
}

}  // namespace palumo::plugin
