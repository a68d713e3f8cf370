// The C interface over the client: C++ exceptions end here and become a status and a message.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "palumo/server/client.h"
#include "palumo/server/in_process_channel.h"
#include "palumo/server/palumo_server.h"
#include "palumo/server/wts_channel.h"
#include "reply_values.h"

using palumo::server::Client;

// The handle C callers hold. Opened creates it and only palumo_close destroys it, together with
// its Client and the Client's channel.
struct palumo_client {
    explicit palumo_client(std::unique_ptr<palumo::server::Channel> channel)
        : client(std::move(channel)) {}

    // The client takes the turns of the threads that share it.
    Client client;
    // Each thread's account of its own last failed call; a thread whose last call succeeded has
    // none, so there are never more than the threads that share the client.
    mutable std::mutex messagesMutex;
    // Keyed by thread id, so palumo_message returns the calling thread's own text; the mutex is
    // needed because threads sharing a client add and erase entries at the same time.
    std::map<std::thread::id, std::string> messages;
};

namespace {

using std::chrono::milliseconds;

// Why this thread's last open failed.
thread_local std::string openMessage;

// An empty message erases this thread's entry instead of storing "", so after a success
// palumo_message falls back to its own "" literal.
void SetMessage(palumo_client& client, std::string message) {
    const std::lock_guard<std::mutex> lock(client.messagesMutex);
    if (message.empty()) {
        client.messages.erase(std::this_thread::get_id());
    } else {
        client.messages[std::this_thread::get_id()] = std::move(message);
    }
}

// The arguments the library refuses itself, before anything is sent, are std::invalid_argument.
void Require(const void* pointer, const char* name) {
    // Thrown as std::invalid_argument, which Guarded's last catch turns into
    // PALUMO_INVALID_ARGUMENT with this text as the message.
    if (pointer == nullptr) throw std::invalid_argument(std::string(name) + " is null");
}

// Runs the call and turns what it throws into a status, keeping the message for this thread.
template <typename Call>
palumo_status Guarded(palumo_client* client, Call call) {
    // A null client has no map to keep a message in, so it returns the status with none.
    if (client == nullptr) return PALUMO_INVALID_ARGUMENT;
    std::string message;
    // Starts as PALUMO_INVALID_ARGUMENT so that any other std::exception, such as
    // std::invalid_argument from Require or CopyOut, ends with that status.
    palumo_status status = PALUMO_INVALID_ARGUMENT;
    // The library's own exceptions all derive from std::runtime_error, so their catches must come
    // before the one for std::exception or they would never be reached.
    try {
        status = call(client->client);
    } catch (const palumo::server::CommandError& error) {
        message = error.what();
        status = PALUMO_COMMAND_ERROR;
    } catch (const palumo::server::Timeout& error) {
        message = error.what();
        status = PALUMO_TIMEOUT;
    } catch (const palumo::server::ProtocolError& error) {
        message = error.what();
        status = PALUMO_PROTOCOL_ERROR;
    } catch (const palumo::server::ConnectionLost& error) {
        message = error.what();
        status = PALUMO_CONNECTION_LOST;
    } catch (const std::exception& error) {
        message = error.what();
    }
    // Runs on success too, with an empty message, so a success clears what this thread's earlier
    // failure left.
    SetMessage(*client, message);
    return status;
}

// The text with its terminating zero into a buffer of capacity bytes; std::invalid_argument,
// saying the size needed, when it does not fit.
void CopyOut(const std::string& text, char* buffer, std::size_t capacity, const char* name) {
    // ">=" leaves room for the zero. A 5-character value needs 6 bytes, so with capacity 5 the
    // message is "the value takes 6 bytes, value holds 5" and nothing is written.
    if (text.size() >= capacity) {
        throw std::invalid_argument("the value takes " + std::to_string(text.size() + 1) +
                                    " bytes, " + name + " holds " + std::to_string(capacity));
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Because PALUMO_DEFAULT_TIMEOUT is 0, a caller cannot ask for a zero wait. 0 picks the client's
// timeout for that request instead, for example load for "Init|...".
milliseconds TimeoutOf(const Client& client, const std::string& request, unsigned timeoutMs) {
    return timeoutMs == PALUMO_DEFAULT_TIMEOUT ? client.TimeoutFor(request)
                                               : milliseconds(timeoutMs);
}

// The value of the request's reply into value, after the arguments are checked.
palumo_status CallInto(palumo_client* client, const char* request, unsigned timeoutMs, char* value,
                       std::size_t capacity) {
    return Guarded(client, [&](Client& typed) {
        Require(request, "request");
        Require(value, "value");
        // Checked before anything is sent, so a malformed request never reaches the channel.
        if (!palumo::server::IsCommandText(request)) {
            throw std::invalid_argument(
                std::string("\"") + request +
                "\" is no command text: a name of letters and digits, then \"|\"");
        }
        // The reply is consumed by Call before its size is checked. When value is too small, that
        // reply is lost rather than left to read again.
        CopyOut(typed.Call(request, TimeoutOf(typed, request, timeoutMs)), value, capacity,
                "value");
        return PALUMO_OK;
    });
}

// A client over the channel that open makes, or null, saying why, when it cannot be made.
template <typename Open>
palumo_client* Opened(Open open) {
    // Cleared first, so after a successful open palumo_open_message returns "".
    openMessage.clear();
    try {
        return new palumo_client(open());
    } catch (const std::exception& error) {
        openMessage = error.what();
        return nullptr;
    }
}

// The fields go in Timeouts' order: quick, load, instrument, resynchronise.
palumo::server::Timeouts FromC(const palumo_timeouts& timeouts) {
    return {milliseconds(timeouts.quick_ms), milliseconds(timeouts.load_ms),
            milliseconds(timeouts.instrument_ms), milliseconds(timeouts.resynchronise_ms)};
}

// Timeouts set through palumo_set_timeouts began as unsigned, so their counts come back unchanged.
unsigned Milliseconds(milliseconds duration) { return static_cast<unsigned>(duration.count()); }

// Escapes or unescapes text into a buffer, saying the bytes needed.
template <typename Convert>
palumo_status Converted(const char* text, char* out, std::size_t capacity, std::size_t* needed,
                        Convert convert) {
    // These null checks return before the try and store no message, since there is no client to
    // hold one.
    if (text == nullptr || out == nullptr || needed == nullptr) return PALUMO_INVALID_ARGUMENT;
    try {
        // A text the conversion refuses, such as one that already holds "&vert;" when escaping,
        // ends in the catch below.
        const std::string converted = convert(text);
        *needed = converted.size() + 1;
        // needed is set before the size check, so a caller whose buffer is too small learns the
        // size to retry with. For example, "a|b" escapes to "a&vert;b", 8 characters, so needed is
        // 9.
        CopyOut(converted, out, capacity, "the buffer");
        return PALUMO_OK;
    } catch (const std::exception&) {
        // Only the status reports the failure: these functions have no client in which to keep a
        // message.
        return PALUMO_INVALID_ARGUMENT;
    }
}

}  // namespace

extern "C" {

palumo_client* palumo_open_in_process(const char* plugin_path) {
    // Require runs inside the lambda, so a null path becomes an open message and a null return.
    return Opened([plugin_path] {
        Require(plugin_path, "plugin_path");
        return std::make_unique<palumo::server::InProcessChannel>(plugin_path);
    });
}

palumo_client* palumo_open_wts(void* server, unsigned long session, void* ended) {
    // Opens the static channels only, and does not report the kind.
    return palumo_open_wts_channels(server, session, ended, PALUMO_CHANNELS_STATIC, nullptr);
}

palumo_client* palumo_open_wts_channels(void* server, unsigned long session, void* ended,
                                        palumo_channels channels, palumo_channels* opened) {
    using palumo::server::ChannelKind;
    return Opened([&] {
        // A C enum may hold any integer, so the value is checked before the static_cast below,
        // which relies on ChannelKind having the same three values.
        if (channels != PALUMO_CHANNELS_STATIC && channels != PALUMO_CHANNELS_DYNAMIC &&
            channels != PALUMO_CHANNELS_DYNAMIC_THEN_STATIC)
            throw std::invalid_argument("channels is not a palumo_channels value");
        auto channel = std::make_unique<palumo::server::WtsChannel>(
            palumo::server::WtsSession{server, session, ended}, static_cast<ChannelKind>(channels));
        // For DynamicThenStatic, the channel reports what it actually opened, and anything other
        // than Dynamic is reported as static.
        if (opened != nullptr) {
            *opened = channel->Kind() == ChannelKind::Dynamic ? PALUMO_CHANNELS_DYNAMIC
                                                              : PALUMO_CHANNELS_STATIC;
        }
        return channel;
    });
}

const char* palumo_open_message(void) { return openMessage.c_str(); }

// delete on null does nothing. The mutex and map go with the client, which is why no other call of
// it may overlap this one.
void palumo_close(palumo_client* client) { delete client; }

palumo_status palumo_get_timeouts(const palumo_client* client, palumo_timeouts* timeouts) {
    // Outside Guarded, so this call neither records nor clears this thread's message.
    if (client == nullptr || timeouts == nullptr) return PALUMO_INVALID_ARGUMENT;
    const palumo::server::Timeouts got = client->client.GetTimeouts();
    *timeouts = {Milliseconds(got.quick), Milliseconds(got.load), Milliseconds(got.instrument),
                 Milliseconds(got.resynchronise)};
    return PALUMO_OK;
}

palumo_status palumo_set_timeouts(palumo_client* client, const palumo_timeouts* timeouts) {
    return Guarded(client, [&](Client& typed) {
        Require(timeouts, "timeouts");
        // Inside Guarded, unlike palumo_get_timeouts, so a null pointer gets a message and a
        // success clears this thread's earlier one.
        typed.SetTimeouts(FromC(*timeouts));
        return PALUMO_OK;
    });
}

palumo_status palumo_call(palumo_client* client, const char* request, unsigned timeout_ms,
                          char* value, size_t capacity) {
    return CallInto(client, request, timeout_ms, value, capacity);
}

palumo_status palumo_spectrum(palumo_client* client, int angle, unsigned timeout_ms, float* values,
                              size_t count, size_t* written) {
    return Guarded(client, [&](Client& typed) {
        Require(values, "values");
        Require(written, "written");
        // The angle is the request's only parameter.
        const std::string request =
            palumo::server::RequestText("GetSpectralDataAll", {std::to_string(angle)});
        const std::vector<float> spectrum = palumo::server::SpectrumValue(
            typed.Call(request, TimeoutOf(typed, request, timeout_ms)));
        *written = spectrum.size();
        if (spectrum.size() > count) {
            throw std::invalid_argument("the spectrum has " + std::to_string(spectrum.size()) +
                                        " values, values holds " + std::to_string(count));
        }
        std::copy(spectrum.begin(), spectrum.end(), values);
        return PALUMO_OK;
    });
}

palumo_status palumo_hello(palumo_client* client, unsigned timeout_ms) {
    return Guarded(client, [&](Client& typed) {
        using palumo::server::kGreetingRequest;
        // Call has already turned an "ERROR|..." reply into CommandError; CheckGreeting judges the
        // value that follows "OK|".
        palumo::server::CheckGreeting(
            typed.Call(kGreetingRequest, TimeoutOf(typed, kGreetingRequest, timeout_ms)));
        return PALUMO_OK;
    });
}

palumo_status palumo_plugin_version(palumo_client* client, unsigned timeout_ms, char* value,
                                    size_t capacity) {
    // Goes through CallInto, so this fixed request passes the same command text check and buffer
    // copy as palumo_call.
    return CallInto(client, "GetPluginVersion|", timeout_ms, value, capacity);
}

size_t palumo_unanswered(const palumo_client* client) {
    // A null client reports 0.
    return client == nullptr ? 0 : client->client.Unanswered();
}

const char* palumo_message(const palumo_client* client) {
    // A string literal, so the pointer outlives every call.
    if (client == nullptr) return "";
    const std::lock_guard<std::mutex> lock(client->messagesMutex);
    // The returned pointer is into this thread's own entry, which only this thread's next call of
    // the client replaces or erases.
    const auto mine = client->messages.find(std::this_thread::get_id());
    // The map's nodes stay where they are while other threads add and remove theirs.
    return mine == client->messages.end() ? "" : mine->second.c_str();
}

palumo_status palumo_escape(const char* text, char* escaped, size_t capacity, size_t* needed) {
    return Converted(text, escaped, capacity, needed, palumo::server::EscapedParameter);
}

palumo_status palumo_unescape(const char* escaped, char* text, size_t capacity, size_t* needed) {
    return Converted(escaped, text, capacity, needed, palumo::server::UnescapedValue);
}

}  // extern "C"
