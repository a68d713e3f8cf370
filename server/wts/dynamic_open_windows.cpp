// wtsapi32 returns from opening a dynamic channel once the client has answered.
#include "dynamic_open.h"

namespace palumo::server {

HANDLE OpenDynamicChannel(const WtsSession& session, const char* name, std::chrono::milliseconds) {
    // The API takes the name as writable, though no implementation writes to it.
    return WTSVirtualChannelOpenEx(session.id, const_cast<char*>(name), WTS_CHANNEL_OPTION_DYNAMIC);
}

}  // namespace palumo::server
