// A plug-in that gets SimulationExecute's reply wrong on purpose, for the in-process road of the
// server library: "Long|" does not fit (no length), "Overlong|" reports more bytes than the buffer
// holds without writing any, "Zero|" answers a value with a zero byte inside; anything else is
// answered "OK".
#include <cstdint>
#include <cstring>
#include <string>

#include "palumo/driver.h"

namespace {

// What the buffer would have to hold beyond its end for the lie to be read.
const std::uint32_t kBeyondTheBuffer = 100;

void Answer(const std::string& reply, char* buffer, std::size_t capacity, std::uint32_t* length) {
    if (reply.size() >= capacity) return;
    std::memcpy(buffer, reply.data(), reply.size());
    buffer[reply.size()] = '\0';
    *length = static_cast<std::uint32_t>(reply.size());
}

}  // namespace

PALUMO_DRIVER_EXPORT void SimulationExecute(const char* command, char* reply, std::size_t capacity,
                                            std::uint32_t* length) {
    const std::string request = command;
    *length = 0;
    if (request == "Long|") return;
    if (request == "Overlong|") {
        *length = static_cast<std::uint32_t>(capacity) + kBeyondTheBuffer;
    } else if (request == "Zero|") {
        Answer(std::string("OK|abc\0def", 10), reply, capacity, length);
    } else {
        Answer("OK", reply, capacity, length);
    }
}
