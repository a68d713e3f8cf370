// The test's side of the fake wtsapi32.dll: the variable that names the plug-in its client loads,
// and the hang-up it exports beside the WTS functions.
#pragma once

#include <windows.h>

#include <stdexcept>

// The full path of the plug-in; read when a channel is first opened.
const char kFakeWtsPluginVariable[] = "PALUMO_FAKE_WTS_PLUGIN";

// The client disconnects: reads and writes of its open channels fail from then on.
using FakeWtsHangUpFunction = void(WINAPI*)();
const char kFakeWtsHangUpName[] = "FakeWtsHangUp";

// Found in the wtsapi32.dll this process loaded: only the fake has it.
inline FakeWtsHangUpFunction FindFakeWtsHangUp() {
    const HMODULE wtsapi = GetModuleHandleA("wtsapi32.dll");
    // Through FARPROC's generic form: a direct cast between function types warns.
    const auto hangUp = reinterpret_cast<FakeWtsHangUpFunction>(reinterpret_cast<void (*)()>(
        wtsapi ? GetProcAddress(wtsapi, kFakeWtsHangUpName) : nullptr));
    if (hangUp == nullptr)
        throw std::runtime_error("the wtsapi32.dll loaded is not the fake (WINEDLLOVERRIDES?)");
    return hangUp;
}
