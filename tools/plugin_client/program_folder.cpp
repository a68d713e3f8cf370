#include "program_folder.h"

#include "platform/platform.h"

std::string PluginFileName() {
    return platform::kPathSeparator == '/' ? "libPalumoClientDriver-client.so"
                                           : "PalumoClientDriver.dll";
}
