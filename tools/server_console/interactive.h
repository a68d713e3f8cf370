// Script lines typed at a terminal, run as they come; the connection stays serviced in between,
// so that replies arriving late or unasked show up while nobody types.
#pragma once

#include <iosfwd>

#include "session.h"

// Returns when the input ends (Ctrl+D). Throws ConnectionLost when the client goes away.
void RunInteractive(Session& session, int inputFd, std::ostream& out);
