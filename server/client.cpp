/*
 * Sends text requests over a Channel and reads exactly one reply per request, in order, with a
 * deadline for each call. Each call first takes the turn, a recursive timed mutex in Shared, and
 * holds it until the call ends. If earlier calls gave up on replies, the call resynchronises. It
 * then sends its request, counts it as unanswered and waits out what is left of the deadline.
 * Command picks the timeout from the request's name, and the typed helpers turn the reply text
 * into flags, numbers, floats or lists. Timeouts sit under their own mutex, so reading them never
 * waits for a turn.
 */
#include "palumo/server/client.h"

#include <algorithm>
#include <atomic>

#include "palumo/protocol.h"
#include "reply_values.h"

namespace palumo::server {

namespace {

const char kGreetingReply[] = PALUMO_REPLY_OK PALUMO_SEPARATOR PALUMO_GREETING;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The commands that wait for the instrument, and the one that loads a library.
const char* const kInstrumentCommands[] = {"Connect",   "Disconnect",   "Execute",
                                           "Calibrate", "Measure",      "AbortCalibration",
                                           "Configure", "CalibrateStep"};
const char kLoadCommand[] = "Init";

// Time left until the deadline, clamped at zero, so a deadline passed 30 ms ago gives 0 ms rather
// than -30 ms.
milliseconds Left(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()),
                    milliseconds(0));
}

}  // namespace

// Kept behind a unique_ptr because mutexes cannot be moved, which lets the defaulted move
// operations of Client work.
struct Client::Shared {
    explicit Shared(const Timeouts& given) : timeouts(given) {}

    // Held for a whole call, and for both requests of LastError.
    std::recursive_timed_mutex turns;
    // Apart from the turns, so that a call need not wait for another to learn its timeout.
    std::mutex timeoutsMutex;
    Timeouts timeouts;
    // Requests sent whose replies have not been read: more than none only after a timeout.
    // Changed in turn only; read at any time.
    std::atomic<std::size_t> unanswered{0};
};

Client::Client(std::unique_ptr<Channel> channel, Timeouts timeouts)
    : channel_(std::move(channel)), shared_(std::make_unique<Shared>(timeouts)) {}

Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;
Client::~Client() = default;

// Waits for the turn only until the deadline. Because turns is recursive, a thread that already
// holds it, as LastError does, gets it again at once.
Client::Turn Client::TakeTurn(Clock::time_point deadline) const {
    Turn turn(shared_->turns, deadline);
    if (!turn.owns_lock()) throw Timeout("another call of this client did not end in time");
    return turn;
}

std::string Client::Call(const std::string& request, milliseconds timeout) {
    return ReplyValue(Exchange(request, timeout));
}

// One deadline covers taking the turn, resynchronising and the reply. For example, with a 1000 ms
// timeout, 200 ms waiting for the turn and 300 ms resynchronising leave 500 ms for the reply.
std::string Client::Exchange(const std::string& request, milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    const Turn turn = TakeTurn(deadline);
    // Without this, a late reply to an abandoned request would be taken as this request's reply.
    if (shared_->unanswered > 0) Resynchronise(deadline);
    channel_->Send(request);
    // Counted only after Send returns, so a Send that throws leaves the count unchanged. On a
    // timeout the request stays counted, and the next call resynchronises.
    ++shared_->unanswered;
    std::optional<std::string> reply = Next(Left(deadline));
    if (!reply) {
        throw Timeout("no reply to " + request + " within " + std::to_string(timeout.count()) +
                      " ms");
    }
    return std::move(*reply);
}

// Reads a message without sending anything. The same wait bounds both taking the turn and the
// read, so the whole call can last up to twice the wait.
std::optional<std::string> Client::Unasked(milliseconds wait) {
    const Turn turn = TakeTurn(Clock::now() + wait);
    return Next(wait);
}

// Any message that arrives, including one that could not be parsed, lowers the unanswered count.
std::optional<std::string> Client::Next(milliseconds wait) {
    std::optional<std::string> message;
    try {
        message = channel_->Receive(wait);
    } catch (const ProtocolError&) {
        // A reply came, even if it could not be read: it answered a request.
        Answered();
        throw;
    }
    if (message) Answered();
    return message;
}

// Kept from going below zero, because messages read by Unasked can arrive while nothing is
// outstanding.
void Client::Answered() {
    if (shared_->unanswered > 0) --shared_->unanswered;
}

// Read without taking the turn; the counter is atomic.
std::size_t Client::Unanswered() const { return shared_->unanswered; }

Timeouts Client::GetTimeouts() const {
    const std::lock_guard<std::mutex> lock(shared_->timeoutsMutex);
    return shared_->timeouts;
}

void Client::SetTimeouts(const Timeouts& timeouts) {
    const std::lock_guard<std::mutex> lock(shared_->timeoutsMutex);
    shared_->timeouts = timeouts;
}

// The name is the text before the first separator character. When the request has no separator,
// find returns npos and substr keeps the whole request.
milliseconds Client::TimeoutFor(const std::string& request) const {
    const std::string name = request.substr(0, request.find(PALUMO_SEPARATOR[0]));
    const Timeouts timeouts = GetTimeouts();
    if (name == kLoadCommand) return timeouts.load;
    const bool instrument =
        std::any_of(std::begin(kInstrumentCommands), std::end(kInstrumentCommands),
                    [&name](const char* command) { return name == command; });
    return instrument ? timeouts.instrument : timeouts.quick;
}

// Every request is answered once and in order: after the replies of the requests given up on,
// the greeting's answer comes, and then the channel is in step again. What is not read by the
// deadline is read by the next call, which sends a greeting of its own to wait for.
void Client::Resynchronise(Clock::time_point deadline) {
    // The greeting is counted too, so the loop reads every outstanding reply and then the
    // greeting's. For example, with two abandoned requests the count goes from 2 to 3, three
    // replies are read, and the last must be the greeting's reply.
    channel_->Send(kGreetingRequest);
    ++shared_->unanswered;
    // Bounded by the caller's deadline and by the resynchronise timeout, whichever comes first.
    const Clock::time_point until = std::min(deadline, Clock::now() + GetTimeouts().resynchronise);
    std::string last;
    while (shared_->unanswered > 0) {
        const milliseconds left = Left(until);
        // With no time left the channel is not polled; this counts as a timeout and leaves the
        // count above zero, so the next call sends another greeting.
        const std::optional<std::string> reply = left.count() > 0 ? Next(left) : std::nullopt;
        if (!reply) throw Timeout("the plug-in did not answer the requests given up on in time");
        last = *reply;
    }
    if (last != kGreetingReply) {
        throw ProtocolError("resynchronising ended on \"" + last + "\", not the greeting's reply");
    }
}

// Builds the request text first, because the timeout is chosen from the request's name.
std::string Client::Command(const std::string& name, const std::vector<std::string>& parameters) {
    const std::string request = RequestText(name, parameters);
    return Call(request, TimeoutFor(request));
}

bool Client::Flag(const std::string& name, const std::vector<std::string>& parameters) {
    return FlagValue(Command(name, parameters));
}

int Client::Number(const std::string& name, const std::vector<std::string>& parameters) {
    return WholeValue(Command(name, parameters));
}

void Client::Hello() { CheckGreeting(Command(PALUMO_GREETING)); }

std::string Client::PluginVersion() { return Command("GetPluginVersion"); }

void Client::Init(const std::string& driver) { Command("Init", {driver}); }

bool Client::Connect() { return Flag("Connect"); }
bool Client::Disconnect() { return Flag("Disconnect"); }
bool Client::IsConnected() { return Flag("IsConnected"); }
std::string Client::SerialNumber() { return Command("GetSerialNumber"); }
bool Client::SetLanguage(unsigned short language) {
    return Flag("SetLanguage", {std::to_string(language)});
}
// Number and Command below take the turn again on this thread, which the recursive mutex allows.
// The outer wait is limited to the quick timeout.
DriverError Client::LastError() {
    // Both in one turn: another thread's request could change the driver's last error between.
    const Turn turn = TakeTurn(Clock::now() + GetTimeouts().quick);
    const int code = Number("GetLastErrorCode");
    return {code, Command("GetLastErrorString")};
}
std::string Client::Execute(const std::string& text) { return Command("Execute", {text}); }

int Client::AngleCount() { return Number("GetAngles"); }
std::string Client::AngleName(int angle) {
    return Command("GetAngleValue", {std::to_string(angle)});
}
int Client::WavelengthCount() { return Number("GetWavelengths"); }
int Client::Wavelength(int index) { return Number("GetWavelengthValue", {std::to_string(index)}); }

std::string Client::CalibrationSteps() { return Command("GetCalSteps"); }
std::string Client::CalibrationMode() { return Command("GetCalMode"); }
bool Client::CalibrateStep(const std::string& step) { return Flag("CalibrateStep", {step}); }
bool Client::Calibrate() { return Flag("Calibrate"); }
int Client::CalibrationStatus() { return Number("GetCalStatus"); }
int Client::CalibrationProgress() { return Number("GetCalProgress"); }
bool Client::AbortCalibration() { return Flag("AbortCalibration"); }

bool Client::Measure() { return Flag("Measure"); }
bool Client::IsDataReady() { return Flag("IsDataReady"); }
float Client::SpectralValue(int angle, int wavelength) {
    return FloatValue(
        Command("GetSpectralData", {std::to_string(angle), std::to_string(wavelength)}));
}
std::vector<float> Client::Spectrum(int angle) {
    return SpectrumValue(Command("GetSpectralDataAll", {std::to_string(angle)}));
}

bool Client::ClearSamples() { return Flag("ClearSamples"); }
int Client::SampleCount() { return Number("GetSampleCount"); }
bool Client::SetCurrentSample(int index) {
    return Flag("SetCurrentSample", {std::to_string(index)});
}
float Client::SampleValue(int angle, int wavelength) {
    return FloatValue(
        Command("GetSampleData", {std::to_string(angle), std::to_string(wavelength)}));
}

bool Client::Configure() { return Flag("Configure"); }
// The reply is a list that SplitEscaped breaks into its entries.
std::vector<std::string> Client::AvailableSettings() {
    return SplitEscaped(Command("GetAvailableSettings"));
}
std::string Client::SettingOptions(const std::string& setting) {
    return Command("GetSettingOptions", {setting});
}
std::string Client::Option(const std::string& name) {
    return UnescapedValue(Command("GetOption", {EscapedParameter(name)}));
}
// Both the name and the value are escaped before being sent.
bool Client::SetOption(const std::string& name, const std::string& value) {
    return Flag("SetOption", {EscapedParameter(name), EscapedParameter(value)});
}

}  // namespace palumo::server
