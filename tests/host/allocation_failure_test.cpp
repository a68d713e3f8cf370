// A client process out of memory: the plug-in's entry points and its load notification run on the
// client's threads, where an exception that escapes ends the process. This program replaces the
// allocation functions, which the plug-in shares on Linux, so that allocations fail on demand.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "channel_api.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace {

std::atomic<bool> allocationsFail{false};

// While it lives, every operator new of the process throws.
class FailingAllocations {
public:
    FailingAllocations() { allocationsFail = true; }
    ~FailingAllocations() { allocationsFail = false; }
};

UINT VCAPITYPE AcceptInit(LPVOID*, PCHANNEL_DEF, INT, ULONG, PCHANNEL_INIT_EVENT_FN) {
    return CHANNEL_RC_OK;
}
UINT VCAPITYPE AcceptOpen(LPVOID, LPDWORD, PCHAR, PCHANNEL_OPEN_EVENT_FN) { return CHANNEL_RC_OK; }
UINT VCAPITYPE AcceptClose(DWORD) { return CHANNEL_RC_OK; }
UINT VCAPITYPE AcceptWrite(DWORD, LPVOID, ULONG, LPVOID) { return CHANNEL_RC_OK; }

using Entry = BOOL(VCAPITYPE*)(PCHANNEL_ENTRY_POINTS);

TEST(AllocationFailure, TheEntryPointRefusesInsteadOfThrowing) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    const auto entry = reinterpret_cast<Entry>(plugin.Find("VirtualChannelEntry"));
    ASSERT_NE(entry, nullptr);
    CHANNEL_ENTRY_POINTS entryPoints{sizeof(CHANNEL_ENTRY_POINTS),
                                     VIRTUAL_CHANNEL_VERSION_WIN2000,
                                     &AcceptInit,
                                     &AcceptOpen,
                                     &AcceptClose,
                                     &AcceptWrite};
    BOOL registered = TRUE;
    {
        FailingAllocations failing;
        registered = entry(&entryPoints);
    }
    EXPECT_EQ(registered, FALSE);
    EXPECT_EQ(entry(&entryPoints), TRUE);
}

TEST(AllocationFailure, TheLibraryLoadsAndServesAfterwards) {
    ScratchLog log;
    palumo::platform::LibraryHandle library = nullptr;
    {
        FailingAllocations failing;
        library = palumo::platform::OpenLibrary(PALUMO_PLUGIN_PATH);
    }
    ASSERT_NE(library, nullptr);
    palumo::platform::CloseLibrary(library);
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    EXPECT_EQ(plugin.Execute("Hello"), "OK|Hello");
}

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsFail) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
