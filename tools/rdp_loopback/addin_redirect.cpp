// Preloaded into xfreerdp by the end-to-end tests (LD_PRELOAD). xfreerdp looks for a static channel
// add-in named on its command line only in FreeRDP's installation folder, with no search path;
// this takes libNAME-client.so from the folder in PALUMO_ADDIN_DIR instead, so the tests run the
// build tree's add-ins without installing anything. libfreerdp-client2 calls this libfreerdp2
// function across libraries, through the dynamic linker, so the preloaded definition wins.
#include <dlfcn.h>
#include <unistd.h>

#include <freerdp/addin.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

PVIRTUALCHANNELENTRY LoadEntry(const std::string& path, const char* entryName) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "addin_redirect: %s\n", dlerror());
        return nullptr;
    }
    void* entry = dlsym(library, entryName);
    if (!entry) {
        // xfreerdp asks for VirtualChannelEntryEx first; a legacy add-in has only the other.
        dlclose(library);
        return nullptr;
    }
    return reinterpret_cast<PVIRTUALCHANNELENTRY>(entry);
}

}  // namespace

extern "C" PVIRTUALCHANNELENTRY freerdp_load_channel_addin_entry(LPCSTR name, LPCSTR subsystem,
                                                                 LPCSTR type, DWORD flags) {
    const char* folder = std::getenv("PALUMO_ADDIN_DIR");
    if (folder && name && !subsystem && !type && (flags & FREERDP_ADDIN_CHANNEL_STATIC)) {
        const std::string path = std::string(folder) + "/lib" + name + "-client.so";
        // An add-in found here is the only candidate: a copy installed elsewhere must not stand in.
        if (access(path.c_str(), F_OK) == 0) {
            return LoadEntry(path, (flags & FREERDP_ADDIN_CHANNEL_ENTRYEX) ? "VirtualChannelEntryEx"
                                                                           : "VirtualChannelEntry");
        }
    }
    using Loader = PVIRTUALCHANNELENTRY (*)(LPCSTR, LPCSTR, LPCSTR, DWORD);
    static const auto installed =
        reinterpret_cast<Loader>(dlsym(RTLD_NEXT, "freerdp_load_channel_addin_entry"));
    return installed(name, subsystem, type, flags);
}
