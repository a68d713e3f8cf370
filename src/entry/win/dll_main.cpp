#include <windows.h>

#include "entry/library_lifecycle.h"

namespace palumo::plugin {

// The CRT has built the library's static objects before the attach and destroys them after the
// detach, so the plug-in object's lines frame these.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char path[1024] = "";
        GetModuleFileNameA(module, path, sizeof path);
        path[sizeof path - 1] = '\0';
        OnProcessAttach(path);
    } else if (reason == DLL_PROCESS_DETACH) {
        OnProcessDetach();
    }
    return TRUE;
}

}  // namespace palumo::plugin
