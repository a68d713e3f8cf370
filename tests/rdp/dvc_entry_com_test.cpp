// The Windows clients' dynamic channel entry against calls it cannot serve.
#include <gtest/gtest.h>

#include "dvc_api.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace {

using GetInstance = HRESULT(VCAPITYPE*)(REFIID, ULONG*, VOID**);

TEST(DynamicChannelEntry, RefusesWhatItCannotServe) {
    const ScratchLog log;
    const PluginLibrary library(PALUMO_PLUGIN_PATH);
    const auto getInstance =
        reinterpret_cast<GetInstance>(library.Find("VirtualChannelGetInstance"));
    ASSERT_NE(getInstance, nullptr);
    ULONG count = 1;
    void* objects[1] = {};
    // Only IWTSPlugin is offered. Another interface id gives E_NOINTERFACE, a null count gives
    // E_POINTER and a zero count gives E_INVALIDARG, and none of these fills the object array.
    EXPECT_EQ(getInstance(__uuidof(IWTSVirtualChannel), &count, objects), E_NOINTERFACE);
    EXPECT_EQ(getInstance(__uuidof(IWTSPlugin), nullptr, objects), E_POINTER);
    count = 0;
    EXPECT_EQ(getInstance(__uuidof(IWTSPlugin), &count, objects), E_INVALIDARG);
    EXPECT_EQ(objects[0], nullptr);

    // The one plug-in, whose only interfaces are IUnknown and IWTSPlugin.
    count = 1;
    // With room for one object, the plug-in comes back in the first slot.
    ASSERT_EQ(getInstance(__uuidof(IWTSPlugin), &count, objects), S_OK);
    auto* plugin = static_cast<IWTSPlugin*>(objects[0]);
    void* other = nullptr;
    EXPECT_EQ(plugin->QueryInterface(__uuidof(IWTSVirtualChannelCallback), &other), E_NOINTERFACE);
    // Initialize refuses a null channel manager.
    EXPECT_EQ(plugin->Initialize(nullptr), E_POINTER);
    // A count of 0 after Release shows the caller held the only reference.
    EXPECT_EQ(plugin->Release(), 0u);
}

}  // namespace
