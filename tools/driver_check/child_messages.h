// What the checking child process tells its parent, one line a message: a call starts, the call
// ends, a row is done.
#pragma once

#include <string>

#include "check_row.h"

std::string CallStartedMessage(const std::string& call);
std::string CallEndedMessage();
std::string RowMessage(const CheckRow& row);

struct ChildMessage {
    enum class Kind { kCallStarted, kCallEnded, kRow };
    Kind kind;
    std::string call;  // of kCallStarted
    CheckRow row;      // of kRow
};

// line is a message without its newline. Throws std::runtime_error for anything else.
ChildMessage ParseChildMessage(const std::string& line);
