/* The driver header as a C99 compiler sees it, with a function defined against it. */
#include "palumo/driver.h"

bool IsConnected(void) { return false; }
