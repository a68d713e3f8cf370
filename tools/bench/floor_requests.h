// The floor of each kind of request: for one request, the lines the plug-in logs for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class FloorRequests {
public:
    // lines[kind] holds the length of each line that one request of that kind logs.
    explicit FloorRequests(std::vector<std::vector<std::size_t>> lines);

    // Writes the lines of one request of the kind to the floor's file; throws std::runtime_error
    // when the floor cannot write.
    void Run(std::size_t kind) const;

private:
    std::vector<std::vector<std::size_t>> lines_;
    std::string filler_;  // the bytes of every line, as long as the longest
};

// "35,60/40,21": the line lengths of each kind, the kinds separated by "/", the lengths by ",";
// nothing when the text is not of that form.
std::optional<std::vector<std::vector<std::size_t>>> ParseFloorLines(const std::string& text);
