#pragma once

#include <string>

namespace palumo::plugin {

// The outcome of one command: on success its payload (possibly empty), on failure the message.
struct Result {
    // A failure with its message.
    explicit Result(std::string message) : success(false), value(std::move(message)) {}
    Result(bool succeeded, std::string text) : success(succeeded), value(std::move(text)) {}

    bool success;
    std::string value;
};

}  // namespace palumo::plugin
