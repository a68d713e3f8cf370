// What the checking child process tells its parent, one line a message: a call starts, the call
// ends, a row is done, the whole session is done (with the token the parent gave the child).
#pragma once

#include <string>

#include "check_row.h"

std::string CallStartedMessage(const std::string& call, const std::string& onCrash);
std::string CallEndedMessage();
std::string RowMessage(const CheckRow& row);
std::string SessionEndMessage(const std::string& token);

struct ChildMessage {
    enum class Kind { kCallStarted, kCallEnded, kRow, kSessionEnd };
    Kind kind;
    std::string call;     // of kCallStarted
    std::string onCrash;  // of kCallStarted
    CheckRow row;         // of kRow
    std::string token;    // of kSessionEnd
};

// line is a message without its newline. Throws std::runtime_error for anything else.
ChildMessage ParseChildMessage(const std::string& line);
