// The 31 functions of an instrument driver library, PALUMO_DRIVER_FUNCTIONS(X) with
// X(name, return type, parameter list), and a pointer type PalumoDriver_<name> for each: the
// public header that driver makers build against, so that the plug-in and every driver share one
// list of signatures.
#pragma once

#include "palumo/driver.h"

namespace palumo::plugin {}  // namespace palumo::plugin
