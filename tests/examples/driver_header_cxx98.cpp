// The driver header as a C++98 compiler sees it, with a function defined against it.
#include "palumo/driver.h"

bool IsConnected() { return false; }
