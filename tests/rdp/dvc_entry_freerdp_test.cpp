// FreeRDP's dynamic channel entry against tables it cannot use: refused, nothing registered.
#include <gtest/gtest.h>

#include "dvc_api.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace {

UINT Register(IDRDYNVC_ENTRY_POINTS*, const char*, IWTSPlugin* plugin) {
    // Not the client's to keep: terminated at once, as a client that drops it would.
    plugin->Terminated(plugin);
    return CHANNEL_RC_OK;
}

UINT Refuse(IDRDYNVC_ENTRY_POINTS*, const char*, IWTSPlugin*) { return CHANNEL_RC_NO_MEMORY; }

TEST(DynamicChannelEntry, RefusesWhatItCannotUse) {
    const ScratchLog log;
    const PluginLibrary library(PALUMO_PLUGIN_PATH);
    const auto entry =
        reinterpret_cast<UINT (*)(IDRDYNVC_ENTRY_POINTS*)>(library.Find("DVCPluginEntry"));
    ASSERT_NE(entry, nullptr);
    IDRDYNVC_ENTRY_POINTS noRegistration{};
    IDRDYNVC_ENTRY_POINTS refusing{&Refuse, nullptr, nullptr, nullptr};
    IDRDYNVC_ENTRY_POINTS registering{&Register, nullptr, nullptr, nullptr};
    EXPECT_EQ(entry(nullptr), static_cast<UINT>(CHANNEL_RC_BAD_INIT_HANDLE));
    EXPECT_EQ(entry(&noRegistration), static_cast<UINT>(CHANNEL_RC_BAD_INIT_HANDLE));
    // A refused registration leaves the plug-in object the plug-in's, to release (the sanitizers
    // see a leak otherwise).
    EXPECT_EQ(entry(&refusing), static_cast<UINT>(CHANNEL_RC_NO_MEMORY));
    EXPECT_EQ(entry(&registering), static_cast<UINT>(CHANNEL_RC_OK));
}

}  // namespace
