// The plug-in is built without FreeRDP's headers: its own declaration of the channel interface
// must lay out and number everything as FreeRDP does.
#include <gtest/gtest.h>

#include "channel_abi.h"

TEST(ChannelAbi, ThePluginsDeclarationsAreFreeRdps) {
    const ChannelAbi plugin = PluginChannelAbi();
    const ChannelAbi freerdp = FreeRdpChannelAbi();
    ASSERT_EQ(plugin.size(), freerdp.size());
    for (std::size_t i = 0; i < plugin.size(); ++i) {
        EXPECT_EQ(plugin[i].second, freerdp[i].second) << plugin[i].first;
    }
}
