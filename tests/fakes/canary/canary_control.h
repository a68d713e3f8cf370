// The test's side of the canary library: which canaries have been loaded into this process so far.
// PALUMO_CANARY_PATH names the built canary.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

const char kLoadedCanariesVariable[] = "PALUMO_LOADED_CANARIES";

// The full path of every canary loaded since the last ForgetLoadedCanaries, each followed by ";".
inline std::string LoadedCanaries() {
    const DWORD size = GetEnvironmentVariableA(kLoadedCanariesVariable, nullptr, 0);
    if (size == 0) return std::string();
    std::vector<char> value(size);
    GetEnvironmentVariableA(kLoadedCanariesVariable, value.data(), size);
    return value.data();
}

inline void ForgetLoadedCanaries() { SetEnvironmentVariableA(kLoadedCanariesVariable, nullptr); }
