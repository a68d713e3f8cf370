// The C interface over the client: C++ exceptions end here and become a status and a message.
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "palumo/server/client.h"
#include "palumo/server/in_process_channel.h"
#include "palumo/server/palumo_server.h"
#include "palumo/server/wts_channel.h"
#include "reply_values.h"

struct palumo_client {
    std::unique_ptr<palumo::server::Client> client;
    std::string message;
};

namespace {

// Runs the call and turns what it throws into a status, keeping the message.
template <typename Call>
palumo_status Guarded(palumo_client* client, Call call) {
    if (client == nullptr) return PALUMO_INVALID_ARGUMENT;
    client->message.clear();
    try {
        return call(*client->client);
    } catch (const palumo::server::CommandError& error) {
        client->message = error.what();
        return PALUMO_COMMAND_ERROR;
    } catch (const palumo::server::Timeout& error) {
        client->message = error.what();
        return PALUMO_TIMEOUT;
    } catch (const palumo::server::ProtocolError& error) {
        client->message = error.what();
        return PALUMO_PROTOCOL_ERROR;
    } catch (const palumo::server::ConnectionLost& error) {
        client->message = error.what();
        return PALUMO_CONNECTION_LOST;
    } catch (const std::exception& error) {
        client->message = error.what();
        return PALUMO_INVALID_ARGUMENT;
    }
}

palumo_status CopyOut(const std::string& text, char* value, std::size_t capacity) {
    if (value == nullptr || text.size() >= capacity) return PALUMO_INVALID_ARGUMENT;
    std::memcpy(value, text.c_str(), text.size() + 1);
    return PALUMO_OK;
}

// A client over the channel that open makes, or null when it cannot be made.
template <typename Open>
palumo_client* Opened(Open open) {
    try {
        return new palumo_client{std::make_unique<palumo::server::Client>(open()), {}};
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

extern "C" {

palumo_client* palumo_open_in_process(const char* plugin_path) {
    if (plugin_path == nullptr) return nullptr;
    return Opened(
        [plugin_path] { return std::make_unique<palumo::server::InProcessChannel>(plugin_path); });
}

palumo_client* palumo_open_wts(void* server, unsigned long session, void* ended) {
    return Opened([&] {
        return std::make_unique<palumo::server::WtsChannel>(
            palumo::server::WtsSession{server, session, ended});
    });
}

void palumo_close(palumo_client* client) { delete client; }

palumo_status palumo_call(palumo_client* client, const char* request, unsigned timeout_ms,
                          char* value, size_t capacity) {
    if (request == nullptr) return PALUMO_INVALID_ARGUMENT;
    return Guarded(client, [&](palumo::server::Client& typed) {
        return CopyOut(typed.Call(request, std::chrono::milliseconds(timeout_ms)), value, capacity);
    });
}

palumo_status palumo_spectrum(palumo_client* client, int angle, unsigned timeout_ms, float* values,
                              size_t count, size_t* written) {
    if (values == nullptr || written == nullptr) return PALUMO_INVALID_ARGUMENT;
    return Guarded(client, [&](palumo::server::Client& typed) {
        const std::string request = "GetSpectralDataAll|" + std::to_string(angle) + "|";
        const std::vector<float> spectrum = palumo::server::SpectrumValue(
            typed.Call(request, std::chrono::milliseconds(timeout_ms)));
        *written = spectrum.size();
        if (spectrum.size() > count) return PALUMO_INVALID_ARGUMENT;
        std::copy(spectrum.begin(), spectrum.end(), values);
        return PALUMO_OK;
    });
}

const char* palumo_message(const palumo_client* client) {
    return client == nullptr ? "" : client->message.c_str();
}

}  // extern "C"
