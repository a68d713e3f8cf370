// The command text a server sends ("SetOption|a|b|") and the reply it gets back ("OK|true").
#pragma once

#include <string>
#include <vector>

#include "command/result.h"

namespace palumo::plugin {

// Every byte before the first "|", or the whole text when it has none.
std::string ParseCommandName(const std::string& text);

// The runs of bytes between neighbouring "|" characters; what follows the last "|" is no parameter.
// Logs the whole text first.
std::vector<std::string> ParseParameters(const std::string& text);

// "OK" or "ERROR", then "|" and the value when there is one.
std::string FormatReply(const Result& result);

}  // namespace palumo::plugin
