// Request texts and reply values as the protocol writes them.
#pragma once

#include <string>
#include <vector>

namespace palumo::server {

// "Name|first|second|". Throws std::invalid_argument for a parameter holding "|" or a zero byte,
// which would cut it short.
std::string RequestText(const std::string& name, const std::vector<std::string>& parameters);

// A parameter as the plug-in reads it back, "|" escaped as "&vert;". Throws std::invalid_argument
// for a text that holds "&vert;" itself, which would come back as "|".
std::string EscapedParameter(const std::string& text);

// A value from a reply with each "&vert;" back as "|".
std::string UnescapedValue(const std::string& text);

// Whether the request is a command text: a name of letters and digits, then "|".
bool IsCommandText(const std::string& request);

// The value of an "OK" reply; throws CommandError for "ERROR", ProtocolError for anything else
// and for a reply that holds a zero byte.
std::string ReplyValue(const std::string& reply);

// The greeting, and the check of its answer's value: ProtocolError when it is not the greeting's.
extern const char kGreetingRequest[];
void CheckGreeting(const std::string& value);

// The typed values; each throws ProtocolError for a text that is not one.
bool FlagValue(const std::string& value);
int WholeValue(const std::string& value);
float FloatValue(const std::string& value);
std::vector<float> SpectrumValue(const std::string& value);

// The parts of a list whose separators came as "&vert;".
std::vector<std::string> SplitEscaped(const std::string& text);

}  // namespace palumo::server
