// Reading a Markdown document of docs/ the way its tests check it against the code.
#pragma once

#include <string>
#include <vector>

// The lines under the heading (a whole line such as "## The commands") up to the next heading of
// the same level or higher; fails the calling test when the document cannot be read.
std::vector<std::string> SectionLines(const std::string& path, const std::string& heading);
