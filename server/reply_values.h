// Request texts and reply values as the protocol writes them.
#pragma once

#include <string>
#include <vector>

namespace palumo::server {

// "Name|first|second|". Throws std::invalid_argument for a parameter holding "|" or a zero byte,
// which would cut it short.
std::string RequestText(const std::string& name, const std::vector<std::string>& parameters);

// The value of an "OK" reply; throws CommandError for "ERROR", ProtocolError for anything else.
std::string ReplyValue(const std::string& reply);

// The typed values; each throws ProtocolError for a text that is not one.
bool FlagValue(const std::string& value);
int WholeValue(const std::string& value);
float FloatValue(const std::string& value);
std::vector<float> SpectrumValue(const std::string& value);

// The parts of a list whose separators came as "&vert;".
std::vector<std::string> SplitEscaped(const std::string& text);

}  // namespace palumo::server
