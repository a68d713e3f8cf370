// Runs one command locally, without any Remote Desktop connection.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "log/log.h"
#include "rdp/virtual_channel_rdp.h"

namespace palumo::plugin {

// The reply is copied, with its terminating zero, only when that fits in capacity bytes; otherwise
// 0 is reported and the buffer is left alone. Null pointers are never followed, and nothing
// escapes to a caller that may not be C++.
extern "C" PALUMO_EXPORT void SimulationExecute(const char* command, char* reply,
                                                std::size_t capacity, std::uint32_t* replyLength) {
    try {
        Log("SimulationExecute");
        if (replyLength != nullptr) *replyLength = 0;
        if (command == nullptr) return;
        const std::string text = thePlugin.ProcessRequest(command);
        if (reply == nullptr || replyLength == nullptr || text.size() >= capacity) return;
        std::memcpy(reply, text.c_str(), text.size() + 1);
        *replyLength = static_cast<std::uint32_t>(text.size());
    } catch (...) {
    }
}

}  // namespace palumo::plugin
