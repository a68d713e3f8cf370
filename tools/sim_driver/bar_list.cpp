/*
 * Joins entries with '|' between them; no entries give "", one entry itself.
 */
#include "bar_list.h"

namespace sim {

std::string BarList(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& entry : entries) {
        if (!list.empty()) list += '|';
        list += entry;
    }
    return list;
}

}  // namespace sim
