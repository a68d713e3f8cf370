// Which driver names "Init" accepts. The name becomes a file name inside the drivers folder, so it
// must not be able to point anywhere else: no drive or stream colon, no character Windows forbids
// in file names, no control byte, and no device name, which Windows opens as the device in any
// folder (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, CLOCK$). The rule is the
// same on every platform, so a server gets the same answers from every client.
#pragma once

#include <string>

namespace palumo::plugin {

// name is a driver name as DriverBaseName gives it: without folder and without its last extension.
bool IsAcceptedDriverName(const std::string& name);

}  // namespace palumo::plugin
