// The names the log gives the return codes of the client's channel functions.
#pragma once

#include "channel_api.h"

namespace palumo::plugin {

// The name of a code a write can fail with, or "???" for a code without one.
const char* WriteFailureName(UINT code);

}  // namespace palumo::plugin
