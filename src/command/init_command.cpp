#include <cstdint>
#include <string>

#include "command/conversions.h"
#include "command/instrument.h"
#include "driver/driver_location.h"
#include "driver/driver_name.h"
#include "log/log.h"
#include "palumo/protocol.h"
#include "platform/platform.h"

namespace palumo::plugin {

namespace {

const char kInvalidDriverName[] = PALUMO_ERROR_INVALID_DRIVER_NAME;

}  // namespace

Result Instrument::Init(const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();

    const std::string name = DriverBaseName(parameters[0]);
    // Refused before the loaded driver is let go: a server that sends a bad name by mistake keeps
    // the instrument it had.
    if (!IsAcceptedDriverName(name)) {
        Log("! Invalid driver name \"" + name + "\"");
        return Result(kInvalidDriverName);
    }
    const std::string fileName = name + platform::kLibrarySuffix;
    const std::string folder = DriverDirectory(name);
    Log("Loading driver \"" + fileName + "\" @ \"" + folder + "\"");

    // By its full path: a library of the same name anywhere in the loader's search order is never
    // taken instead.
    if (spectro_.Load(folder + platform::kPathSeparator + fileName)) {
        Log("Loading Driver success");
        return Result(true, "");
    }
    const std::uint32_t error = platform::LastError();
    const std::string loaderMessage = platform::LastLoaderMessage();
    Log("Loading Driver error");
    // Named alike on both systems: Windows' loader gives no words of its own for it.
    if (spectro_.MissingFunction() != nullptr) {
        Log(std::string("! Driver function \"") + spectro_.MissingFunction() + "\" not found");
    } else if (!loaderMessage.empty()) {
        Log(loaderMessage);
    }
    return Result("Error loading driver (\"" + name +
                  "\") on client [Error: " + std::to_string(error) + "]");
}

}  // namespace palumo::plugin
