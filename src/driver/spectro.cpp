#include "driver/spectro.h"

namespace palumo::plugin {

namespace {

const std::uint32_t kFileNameTooLong = 206;

}  // namespace

Spectro::~Spectro() { Unload(); }

void Spectro::Unload() {
    // Before the library goes: its threads must end while their code is still there.
    if (library_ != nullptr && stopDriver_ != nullptr) stopDriver_();
    Release();
}

void Spectro::UnloadUnderLoaderLock() {
    stopDriver_ = nullptr;
    Release();
}

void Spectro::Release() {
    if (library_ != nullptr) platform::CloseLibrary(library_);
    library_ = nullptr;
    stopDriver_ = nullptr;
    missingFunction_ = nullptr;
#define PALUMO_CLEAR_ENTRY(name, result, parameters) name = nullptr;
    PALUMO_DRIVER_FUNCTIONS(PALUMO_CLEAR_ENTRY)
#undef PALUMO_CLEAR_ENTRY
}

// Resolves one entry point of the library being loaded; at the first missing name the library is
// stopped and released and the load fails, so the handle is kept only when all names exist. The
// loader's error of the missing name is what the load reports, whatever StopDriver leaves behind.
#define PALUMO_RESOLVE_ENTRY(name, result, parameters)                                     \
    name = reinterpret_cast<PalumoDriver_##name>(platform::FindFunction(library_, #name)); \
    if (name == nullptr) {                                                                 \
        const std::uint32_t error = platform::LastError();                                 \
        Unload();                                                                          \
        platform::SetLastError(error);                                                     \
        missingFunction_ = #name;                                                          \
        return false;                                                                      \
    }

bool Spectro::Load(const std::string& path) {
    Unload();
    if (path.size() >= platform::kMaxPathLength) {
        platform::SetLastError(kFileNameTooLong);
        return false;
    }
    library_ = platform::OpenLibrary(path.c_str());
    if (library_ == nullptr) return false;
    // Looked up first: a library found wanting has run its start-up and is stopped too.
    stopDriver_ = reinterpret_cast<PalumoDriver_StopDriver>(
        platform::FindFunction(library_, PALUMO_DRIVER_STOP_NAME));

    PALUMO_DRIVER_FUNCTIONS(PALUMO_RESOLVE_ENTRY)
#undef PALUMO_RESOLVE_ENTRY
    return true;
}

}  // namespace palumo::plugin
