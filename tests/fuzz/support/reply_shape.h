// The shape every reply has, whatever the request: "OK" or "ERROR", alone or followed by "|" and
// a value.
#pragma once

#include <string>

bool IsReplyText(const std::string& reply);
