#include "driver/spectro.h"

namespace {

const std::uint32_t kFileNameTooLong = 206;

}  // namespace

Spectro::~Spectro() { Unload(); }

void Spectro::Unload() {
    if (library_ != nullptr) platform::CloseLibrary(library_);
    library_ = nullptr;
    missingFunction_ = nullptr;
#define PALUMO_CLEAR_ENTRY(name, result, parameters) name = nullptr;
    PALUMO_DRIVER_FUNCTIONS(PALUMO_CLEAR_ENTRY)
#undef PALUMO_CLEAR_ENTRY
}

// Resolves one entry point of the library being loaded; at the first missing name the library is
// released and the load fails, so the handle is kept only when all names exist.
#define PALUMO_RESOLVE_ENTRY(name, result, parameters)                                    \
    name = reinterpret_cast<PalumoDriver_##name>(platform::FindFunction(library, #name)); \
    if (name == nullptr) {                                                                \
        Unload();                                                                         \
        platform::CloseLibrary(library);                                                  \
        missingFunction_ = #name;                                                         \
        return false;                                                                     \
    }

bool Spectro::Load(const std::string& path) {
    Unload();
    if (path.size() >= platform::kMaxPathLength) {
        platform::SetLastError(kFileNameTooLong);
        return false;
    }
    platform::LibraryHandle library = platform::OpenLibrary(path.c_str());
    if (library == nullptr) return false;

    PALUMO_DRIVER_FUNCTIONS(PALUMO_RESOLVE_ENTRY)
#undef PALUMO_RESOLVE_ENTRY
    library_ = library;
    return true;
}
