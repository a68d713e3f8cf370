// The diagnostic log: one time-stamped line per event, in the user's temporary folder. The file is
// opened and closed for every line, and nothing depends on a line being written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace palumo::plugin {

// The parts of a line's text, written one after the other: a long request is logged without being
// copied first.
using LogPieces = std::vector<std::string_view>;

// Writes one time-stamped line. Never throws, never fails its caller.
void Log(const std::string& text);

// Writes one time-stamped line of the pieces, just as Log writes their joined text.
void LogJoined(const LogPieces& pieces);
void LogJoined(std::initializer_list<std::string_view> pieces);

// Writes one line without a time stamp, just as Log does otherwise.
void LogBare(const std::string& text);

}  // namespace palumo::plugin
