// The order in which the library's own static objects are built when it loads (and destroyed, the
// other way round, when it unloads): the plug-in object first, whose line opens the log, then the
// load notification that records the library's folder.
#pragma once

namespace palumo::plugin {

constexpr int kPluginObjectInitPriority = 200;
constexpr int kLoadNotificationInitPriority = kPluginObjectInitPriority + 1;

}  // namespace palumo::plugin
