// The form of every list the driver hands out: the entries with "|" between them.
#pragma once

#include <string>
#include <vector>

namespace sim {

std::string BarList(const std::vector<std::string>& entries);

}  // namespace sim
