/*
 * Picks the temporary folder from a path query's reported length, keeping the buffer's text only
 * for lengths 1 to 260.
 */
#include "platform/win/temp_directory.h"

namespace palumo::platform {

std::string TempDirectoryFromQuery(unsigned long length, const char* buffer) {
    const unsigned long maxPath = 260;
    if (length >= 1 && length <= maxPath) return std::string(buffer);
    return "c:";
}

}  // namespace palumo::platform
