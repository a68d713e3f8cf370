// For driver libraries built here: declares their 31 exports with C names, so that the compiler
// checks every definition against the signature the plug-in calls.
#pragma once

#include "driver/driver_functions.h"

#define PALUMO_DECLARE_EXPORT(name, result, parameters) PALUMO_EXPORT result name parameters;
extern "C" {
PALUMO_DRIVER_FUNCTIONS(PALUMO_DECLARE_EXPORT)
}
#undef PALUMO_DECLARE_EXPORT
