/*
 * Loads the driver named by the first parameter from the folder that DriverDirectory picks, logs
 * each step, and on failure reports the loader's error number.
 */
#include <cstdint>
#include <string>

#include "command/instrument.h"
#include "commands/conversions.h"
#include "driver/driver_location.h"
#include "log/log.h"
#include "platform/platform.h"

Result Instrument::Init(const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();

    // Folder and extension are dropped: "x/brisa.dll" gives "brisa", and the platform's suffix is
    // added back.
    const std::string name = DriverBaseName(parameters[0]);
    const std::string fileName = name + platform::kLibrarySuffix;
    const std::string folder = DriverDirectory(name);
    Log("Loading driver \"" + fileName + "\" @ \"" + folder + "\"");

    if (spectro_.Load(platform::PrepareDriverLoad(folder, fileName))) {
        Log("Loading Driver success");
        return Result(true, "");
    }
    // Read at once, before the Log calls below can run.
    const std::uint32_t error = platform::LastError();
    const std::string loaderMessage = platform::LastLoaderMessage();
    Log("Loading Driver error");
    if (!loaderMessage.empty()) Log(loaderMessage);
    return Result("Error loading driver (\"" + name +
                  "\") on client [Error: " + std::to_string(error) + "]");
}
