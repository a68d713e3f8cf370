// A library that only tells that it was loaded: its DllMain adds the library's own path to the
// process's environment variable named in canary_control.h. Copies of it stand where no driver may
// be loaded from, so any load of one, even one the plug-in then refuses, is seen.
#include <windows.h>

#include <string>

#include "canary_control.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, sizeof path);
    SetEnvironmentVariableA(kLoadedCanariesVariable, (LoadedCanaries() + path + ";").c_str());
    return TRUE;
}
