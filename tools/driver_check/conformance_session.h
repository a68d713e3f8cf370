// The conformance session: safe calls of every kind the plug-in makes, each answer checked.
#pragma once

#include "driver/spectro.h"
#include "watcher.h"

// Runs the session on a loaded driver: every call goes through calls, every row to its watcher.
void RunConformanceSession(palumo::plugin::Spectro& driver, DriverCalls& calls);
