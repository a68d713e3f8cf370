// The checker's report: a table for people or JSON for programs, each with a summary.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "check_row.h"

struct Report {
    std::string driver;
    std::chrono::seconds limit;
    std::vector<CheckRow> rows;
};

// True when no row failed, crashed or timed out.
bool IsConformant(const std::vector<CheckRow>& rows);
// One line: "CONFORMANT: ..." or "NOT CONFORMANT: ...", with the first failure.
std::string Summary(const std::vector<CheckRow>& rows);

// A heading, a row per line (call, result, time, verdict with its reason) and the summary.
void WriteTable(std::ostream& out, const Report& report);
// {"driver", "limit_seconds", "conformant", "summary", "checks": [{"call", "result",
// "microseconds", "verdict", "reason"}]}
void WriteJson(std::ostream& out, const Report& report);
