// A typed client of the plug-in: one method per command, the plug-in's errors as exceptions, a
// timeout on every call, and after a timeout no reply ever taken for another request's answer.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "palumo/server/channel.h"

namespace palumo::server {

// The plug-in answered "ERROR|message".
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

// No reply came within the call's timeout. The client resynchronises before its next call.
class Timeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reply that is not what the protocol allows for the request, or a resynchronisation that did
// not end on the greeting's answer: the channel cannot be trusted any more (open a new one).
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long calls wait. Each call's timeout bounds the whole call: waiting for another thread's
// call of the same client, resynchronising after an earlier timeout, and the reply.
struct Timeouts {
    // Most commands answer at once.
    std::chrono::milliseconds quick{5000};
    // Init loads a library.
    std::chrono::milliseconds load{15000};
    // Measuring and calibrating take the instrument's time.
    std::chrono::milliseconds instrument{60000};
    // Within one call, the longest wait for the replies of abandoned requests, which may still be
    // running, and the greeting; the call's own timeout bounds it too. A resynchronisation that
    // does not end in time goes on at the next call.
    std::chrono::milliseconds resynchronise{120000};
};

// The driver's own account of its last failure.
struct DriverError {
    int code;
    std::string text;
};

// What a call throws:
// - CommandError: the plug-in answered "ERROR|message";
// - Timeout: no reply within the call's timeout (the next call resynchronises first);
// - ProtocolError: a reply outside the protocol (open a new channel and client);
// - ConnectionLost (channel.h): the connection is gone (open a new channel and client);
// - std::invalid_argument: a parameter that the request could not carry as it is ("|", a zero
//   byte, or an escaped "&vert;" that the plug-in would read as "|"); nothing was sent.
//
// Threads may share a client: its calls take turns, so each gets its own reply. A typed call that
// sends two requests (LastError) sends them in one turn.
class Client {
public:
    explicit Client(std::unique_ptr<Channel> channel, Timeouts timeouts = {});
    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;
    ~Client();

    // Sends the request and returns the reply's value (what follows "OK|", "" for a bare "OK").
    // Throws CommandError, Timeout, ProtocolError, ConnectionLost.
    std::string Call(const std::string& request, std::chrono::milliseconds timeout);
    // Sends the request and returns the whole reply, "ERROR|..." included, unchecked.
    // Throws Timeout, ProtocolError, ConnectionLost.
    std::string Exchange(const std::string& request, std::chrono::milliseconds timeout);
    // A message that came while no call waited for one, or nothing within the wait: the late
    // reply of a call that timed out (it then needs no resynchronisation), or a message the
    // plug-in should not have sent. Throws ConnectionLost.
    std::optional<std::string> Unasked(std::chrono::milliseconds wait);
    // Requests sent whose replies have not been read: more than none only after a timeout.
    std::size_t Unanswered() const;

    Timeouts GetTimeouts() const;
    void SetTimeouts(const Timeouts& timeouts);
    // The timeout the typed calls give the request: load for Init, instrument for the commands
    // that wait for the instrument, quick for the rest.
    std::chrono::milliseconds TimeoutFor(const std::string& request) const;

    // Whether the plug-in answers the greeting.
    void Hello();
    // The plug-in's version ("1.0.0"). A plug-in older than the request answers it with
    // CommandError("Unknown command \"GetPluginVersion\"").
    std::string PluginVersion();
    void Init(const std::string& driver);

    bool Connect();
    bool Disconnect();
    bool IsConnected();
    std::string SerialNumber();
    bool SetLanguage(unsigned short language);
    DriverError LastError();
    std::string Execute(const std::string& text);

    int AngleCount();
    std::string AngleName(int angle);
    int WavelengthCount();
    int Wavelength(int index);

    std::string CalibrationSteps();
    std::string CalibrationMode();
    bool CalibrateStep(const std::string& step);
    bool Calibrate();
    int CalibrationStatus();
    int CalibrationProgress();
    bool AbortCalibration();

    bool Measure();
    bool IsDataReady();
    float SpectralValue(int angle, int wavelength);
    // The 31 values of the angle, six significant digits each.
    std::vector<float> Spectrum(int angle);

    bool ClearSamples();
    int SampleCount();
    bool SetCurrentSample(int index);
    float SampleValue(int angle, int wavelength);

    bool Configure();
    // The setting names as the driver lists them.
    std::vector<std::string> AvailableSettings();
    std::string SettingOptions(const std::string& setting);
    std::string Option(const std::string& name);
    bool SetOption(const std::string& name, const std::string& value);

private:
    using Turn = std::unique_lock<std::recursive_timed_mutex>;

    // This thread's turn, once the calls of other threads are done; Timeout when they are not done
    // by the deadline.
    Turn TakeTurn(std::chrono::steady_clock::time_point deadline) const;
    std::string Command(const std::string& name, const std::vector<std::string>& parameters = {});
    bool Flag(const std::string& name, const std::vector<std::string>& parameters = {});
    int Number(const std::string& name, const std::vector<std::string>& parameters = {});
    void Resynchronise(std::chrono::steady_clock::time_point deadline);
    // The next message within the wait, counted as an answer when one came.
    std::optional<std::string> Next(std::chrono::milliseconds wait);
    void Answered();

    std::unique_ptr<Channel> channel_;
    // What the threads that share the client share, behind a pointer so that a client can still be
    // moved: the turns of the calls, the timeouts and the count of unanswered requests.
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace palumo::server
