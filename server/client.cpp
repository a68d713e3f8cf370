#include "palumo/server/client.h"

#include "command/bar_escape.h"
#include "reply_values.h"

namespace palumo::server {

namespace {

const char kGreeting[] = "Hello|";
const char kGreetingReply[] = "OK|Hello";

using Clock = std::chrono::steady_clock;

}  // namespace

Client::Client(std::unique_ptr<Channel> channel, Timeouts timeouts)
    : channel_(std::move(channel)), timeouts_(timeouts) {}

std::string Client::Call(const std::string& request, std::chrono::milliseconds timeout) {
    return ReplyValue(Exchange(request, timeout));
}

std::string Client::Exchange(const std::string& request, std::chrono::milliseconds timeout) {
    if (unanswered_ > 0) Resynchronise();
    channel_->Send(request);
    ++unanswered_;
    std::optional<std::string> reply = channel_->Receive(timeout);
    if (!reply) {
        throw Timeout("no reply to " + request + " within " + std::to_string(timeout.count()) +
                      " ms");
    }
    --unanswered_;
    return std::move(*reply);
}

std::optional<std::string> Client::Unasked(std::chrono::milliseconds wait) {
    std::optional<std::string> message = channel_->Receive(wait);
    if (message && unanswered_ > 0) --unanswered_;
    return message;
}

// Every request is answered once and in order: after the replies of the requests given up on,
// the greeting's answer comes, and then the channel is in step again.
void Client::Resynchronise() {
    channel_->Send(kGreeting);
    ++unanswered_;
    const Clock::time_point deadline = Clock::now() + timeouts_.resynchronise;
    std::string last;
    while (unanswered_ > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const std::optional<std::string> reply =
            left.count() > 0 ? channel_->Receive(left) : std::nullopt;
        if (!reply) throw Timeout("the plug-in did not answer the requests given up on");
        --unanswered_;
        last = *reply;
    }
    if (last != kGreetingReply) {
        throw ProtocolError("resynchronising ended on \"" + last + "\", not the greeting's reply");
    }
}

std::string Client::Command(const std::string& name, const std::vector<std::string>& parameters,
                            std::chrono::milliseconds timeout) {
    return Call(RequestText(name, parameters), timeout.count() > 0 ? timeout : timeouts_.quick);
}

bool Client::Flag(const std::string& name, const std::vector<std::string>& parameters,
                  std::chrono::milliseconds timeout) {
    return FlagValue(Command(name, parameters, timeout));
}

int Client::Number(const std::string& name, const std::vector<std::string>& parameters) {
    return WholeValue(Command(name, parameters, {}));
}

void Client::Hello() {
    if (Command("Hello", {}, {}) != "Hello") throw ProtocolError("the greeting was not returned");
}

void Client::Init(const std::string& driver) { Command("Init", {driver}, timeouts_.load); }

bool Client::Connect() { return Flag("Connect", {}, timeouts_.instrument); }
bool Client::Disconnect() { return Flag("Disconnect", {}, timeouts_.instrument); }
bool Client::IsConnected() { return Flag("IsConnected"); }
std::string Client::SerialNumber() { return Command("GetSerialNumber", {}, {}); }
bool Client::SetLanguage(unsigned short language) {
    return Flag("SetLanguage", {std::to_string(language)});
}
DriverError Client::LastError() {
    const int code = Number("GetLastErrorCode");
    return {code, Command("GetLastErrorString", {}, {})};
}
std::string Client::Execute(const std::string& text) {
    return Command("Execute", {text}, timeouts_.instrument);
}

int Client::AngleCount() { return Number("GetAngles"); }
std::string Client::AngleName(int angle) {
    return Command("GetAngleValue", {std::to_string(angle)}, {});
}
int Client::WavelengthCount() { return Number("GetWavelengths"); }
int Client::Wavelength(int index) { return Number("GetWavelengthValue", {std::to_string(index)}); }

std::string Client::CalibrationSteps() { return Command("GetCalSteps", {}, {}); }
std::string Client::CalibrationMode() { return Command("GetCalMode", {}, {}); }
bool Client::CalibrateStep(const std::string& step) {
    return Flag("CalibrateStep", {step}, timeouts_.instrument);
}
bool Client::Calibrate() { return Flag("Calibrate", {}, timeouts_.instrument); }
int Client::CalibrationStatus() { return Number("GetCalStatus"); }
int Client::CalibrationProgress() { return Number("GetCalProgress"); }
bool Client::AbortCalibration() { return Flag("AbortCalibration", {}, timeouts_.instrument); }

bool Client::Measure() { return Flag("Measure", {}, timeouts_.instrument); }
bool Client::IsDataReady() { return Flag("IsDataReady"); }
float Client::SpectralValue(int angle, int wavelength) {
    return FloatValue(
        Command("GetSpectralData", {std::to_string(angle), std::to_string(wavelength)}, {}));
}
std::vector<float> Client::Spectrum(int angle) {
    return SpectrumValue(Command("GetSpectralDataAll", {std::to_string(angle)}, {}));
}

bool Client::ClearSamples() { return Flag("ClearSamples"); }
int Client::SampleCount() { return Number("GetSampleCount"); }
bool Client::SetCurrentSample(int index) {
    return Flag("SetCurrentSample", {std::to_string(index)});
}
float Client::SampleValue(int angle, int wavelength) {
    return FloatValue(
        Command("GetSampleData", {std::to_string(angle), std::to_string(wavelength)}, {}));
}

bool Client::Configure() { return Flag("Configure", {}, timeouts_.instrument); }
std::vector<std::string> Client::AvailableSettings() {
    return SplitEscaped(Command("GetAvailableSettings", {}, {}));
}
std::string Client::SettingOptions(const std::string& setting) {
    return Command("GetSettingOptions", {setting}, {});
}
std::string Client::Option(const std::string& name) {
    return UnescapeBar(Command("GetOption", {EscapeBar(name)}, {}));
}
bool Client::SetOption(const std::string& name, const std::string& value) {
    return Flag("SetOption", {EscapeBar(name), EscapeBar(value)});
}

}  // namespace palumo::server
