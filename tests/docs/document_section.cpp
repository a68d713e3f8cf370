/*
 * Reads a Markdown file line by line and keeps the lines that lie under a given heading. It finds
 * heading levels by their leading "#" marks and tracks whether it is inside the wanted section.
 */
#include "document_section.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The number of "#" that open a heading line; 0 for any other line.
std::string::size_type HeadingLevel(const std::string& line) {
    const std::string::size_type marks = line.find_first_not_of('#');
    // A line counts as a heading only if a space follows the marks, so "#x" is not one, and a line
    // made only of "#" gives npos and 0.
    return marks != std::string::npos && marks > 0 && line[marks] == ' ' ? marks : 0;
}

}  // namespace

std::vector<std::string> SectionLines(const std::string& path, const std::string& heading) {
    std::ifstream document(path);
    EXPECT_TRUE(document) << "cannot read " << path;
    const std::string::size_type level = HeadingLevel(heading);
    std::vector<std::string> lines;
    bool inSection = false;
    for (std::string line; std::getline(document, line);) {
        const std::string::size_type lineLevel = HeadingLevel(line);
        // Deeper headings stay inside the section, and a later heading with the same text starts
        // collecting again.
        if (lineLevel > 0 && lineLevel <= level) {
            inSection = line == heading;
        } else if (inSection) {
            lines.push_back(line);
        }
    }
    return lines;
}
