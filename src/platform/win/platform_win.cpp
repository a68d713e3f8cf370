/*
 * Supplies the Windows values of the platform constants, the local wall-clock time read field by
 * field from GetLocalTime, and a modal message box with a single OK button and no owner window.
 */
#include <windows.h>

#include "platform/platform.h"

namespace palumo::platform {

const char kPathSeparator = '\\';
const std::size_t kMaxPathLength = MAX_PATH;
const char kLibrarySuffix[] = ".dll";
const char kLogLineEnd[] = "\r\n";
const char kNegativeNanText[] = "nan";
const bool kUnloadHoldsLoaderLock = true;

LocalTime CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void ShowMessage(const std::string& text, const std::string& caption) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace palumo::platform
