#include "rdp/virtual_channel_rdp.h"

#include "command/command_text.h"
#include "log/log.h"

const char CommandChannelName[] = "PlmCmd1";
const char DataChannelName[] = "PlmDta1";

// Built before the code that reports the library's load, which logs after this object's line.
VirtualChannelRDP thePlugin __attribute__((init_priority(200)));

VirtualChannelRDP::VirtualChannelRDP() {
    Log(std::string("VirtualChannelRDP (") + __DATE__ + __TIME__ + " R)");
}

VirtualChannelRDP::~VirtualChannelRDP() {
    instrument.reset();
    Log("~VirtualChannelRDP");
}

std::string VirtualChannelRDP::ProcessRequest(const std::string& text) {
    const std::lock_guard<std::mutex> lock(requestMutex_);
    if (!instrument) instrument = std::make_unique<Instrument>();
    return FormatReply(instrument->Execute(text));
}
