// Script lines typed at a terminal, run as they come; between lines, replies that arrive late or
// unasked are shown while nobody types. Lines that start with ':' are the console's own commands
// (":help", ":quit"), which no command text starts with, so they never reach the plug-in.
#pragma once

#include <iosfwd>

#include "session.h"

// The prompt shown whenever the console waits for a line.
constexpr char kPrompt[] = "palumo> ";

// Returns when the input ends (Ctrl+D) or on ":quit". Throws ConnectionLost when the client goes
// away.
void RunInteractive(Session& session, int inputFd, std::ostream& out);
