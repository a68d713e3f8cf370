// The Remote Desktop client's dynamic virtual channel interfaces, as Windows declares them.
#pragma once

#include <windows.h>

#include <tsvirtualchannels.h>

#include "channel_api.h"
