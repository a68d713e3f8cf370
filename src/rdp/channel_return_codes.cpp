#include "rdp/channel_return_codes.h"

namespace palumo::plugin {

namespace {

struct NamedCode {
    UINT code;
    const char* name;
};

// The codes a write fails with when its channel is gone or its buffer is refused. Any other is
// shown as kUnnamedCode, as the log has always shown it.
const NamedCode kWriteFailures[] = {
    {CHANNEL_RC_NOT_CONNECTED, "CHANNEL_RC_NOT_CONNECTED"},
    {CHANNEL_RC_BAD_CHANNEL_HANDLE, "CHANNEL_RC_BAD_CHANNEL_HANDLE"},
    {CHANNEL_RC_NO_MEMORY, "CHANNEL_RC_NO_MEMORY"},
    {CHANNEL_RC_NULL_DATA, "CHANNEL_RC_NULL_DATA"},
    {CHANNEL_RC_ZERO_LENGTH, "CHANNEL_RC_ZERO_LENGTH"},
};

const char kUnnamedCode[] = "???";

}  // namespace

const char* WriteFailureName(UINT code) {
    for (const NamedCode& named : kWriteFailures) {
        if (named.code == code) return named.name;
    }
    return kUnnamedCode;
}

}  // namespace palumo::plugin
