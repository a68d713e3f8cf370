// A script line that cannot be run as written; what() says why, without the line's location.
#pragma once

#include <stdexcept>

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
