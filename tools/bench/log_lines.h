// The lines the plug-in writes to its log, read back from the file, so that the floor writes just
// as many lines of just the same lengths.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The length of each whole line of text, its line end included (CR LF or LF). A last line without
// its line end is not counted: it is still being written.
std::vector<std::size_t> LineLengths(const std::string& text);

// The lengths of the lines that action adds to the file at path.
std::vector<std::size_t> LinesAddedBy(const std::string& path, const std::function<void()>& action);
