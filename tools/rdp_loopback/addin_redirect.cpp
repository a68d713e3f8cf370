// Preloaded into xfreerdp by the end-to-end tests (LD_PRELOAD). xfreerdp loads a static channel
// add-in named on its command line only from FreeRDP's installation folder, with no search path.
// This answers the loader's dlopen of libNAME-client.so in that folder with the file of the same
// name in the folder PALUMO_ADDIN_DIR, so the tests run the build tree's add-ins without installing
// anything, and everything else (which entry points are looked up, what is logged about them) is
// the stock client's own.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Where Debian's FreeRDP 2 looks for add-ins.
const char kAddinFolderEnd[] = "/freerdp2/";
const char kAddinPrefix[] = "lib";
const char kAddinSuffix[] = "-client.so";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The stand-in for path in PALUMO_ADDIN_DIR, or "" when there is none.
std::string Redirected(const char* path) {
    const char* folder = std::getenv("PALUMO_ADDIN_DIR");
    if (folder == nullptr || path == nullptr) return std::string();
    const std::string original = path;
    const std::string::size_type slash = original.rfind('/');
    if (slash == std::string::npos) return std::string();
    const std::string name = original.substr(slash + 1);
    if (!EndsWith(original.substr(0, slash + 1), kAddinFolderEnd) ||
        name.compare(0, std::strlen(kAddinPrefix), kAddinPrefix) != 0 ||
        !EndsWith(name, kAddinSuffix)) {
        return std::string();
    }
    const std::string candidate = std::string(folder) + "/" + name;
    // An add-in found there is the only candidate: a copy installed elsewhere must not stand in.
    return access(candidate.c_str(), F_OK) == 0 ? candidate : std::string();
}

}  // namespace

extern "C" void* dlopen(const char* path, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    const std::string redirected = Redirected(path);
    return next(redirected.empty() ? path : redirected.c_str(), mode);
}
