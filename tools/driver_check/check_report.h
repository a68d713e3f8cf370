// The checker's report: a table for people or JSON for programs, each with a summary.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "check_row.h"

// What makes a report one can attach to a certification: which checker, for which plug-in, of
// which very file, where and when.
struct ReportFacts {
    std::string checkerVersion;
    std::string pluginVersion;
    std::string driverSha256;
    std::string platform;
    std::string date;  // UTC, "2026-12-09T05:00:00Z"
};

struct Report {
    std::string driver;
    std::chrono::seconds limit;
    ReportFacts facts;
    std::vector<CheckRow> rows;
};

// True when no row failed, crashed or timed out.
bool IsConformant(const std::vector<CheckRow>& rows);
// One line: "CONFORMANT: ..." or "NOT CONFORMANT: ...", with the first failure.
std::string Summary(const std::vector<CheckRow>& rows);

// A heading with the facts, a row per line (call, result, time, verdict with its reason) and the
// summary.
void WriteTable(std::ostream& out, const Report& report);
// {"driver", "limit_seconds", "checker_version", "plugin_version", "driver_sha256", "platform",
// "date", "conformant", "summary", "checks": [{"call", "result",
// "microseconds", "verdict", "reason"}]}
void WriteJson(std::ostream& out, const Report& report);
