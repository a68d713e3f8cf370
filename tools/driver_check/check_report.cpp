/*
 * Turns the rows of a session into the final report: a fixed-width table or a JSON object, each
 * ending in the one-line Summary. A report is conformant exactly when no row is fail, crash or
 * timeout; skipped rows count neither way. A crash or timeout in the last row is read as the check
 * having stopped there, and the summary names that row apart from the other failed rows.
 */
#include "check_report.h"

#include <algorithm>
#include <cstdio>

namespace {

// Column widths of the table; longer texts are cut, the reason at the end never is.
const std::size_t kCallWidth = 48;
const std::size_t kResultWidth = 32;
const std::size_t kTimeWidth = 10;
const char kCut[] = "...";
// The summary names the first few failed checks; the table has them all.
const std::size_t kFailuresNamed = 3;

bool IsBad(const CheckRow& row) {
    return row.verdict == Verdict::kFail || row.verdict == Verdict::kCrash ||
           row.verdict == Verdict::kTimeout;
}

std::size_t Count(const std::vector<CheckRow>& rows, Verdict verdict) {
    return std::count_if(rows.begin(), rows.end(),
                         [&](const CheckRow& row) { return row.verdict == verdict; });
}

// Pads to width, or cuts to width minus 3 characters and appends "...". A 50-character call thus
// becomes 45 characters plus "..." in the 48 column, so the cell is exactly width wide either way.
std::string Cell(const std::string& text, std::size_t width) {
    if (text.size() > width) return text.substr(0, width - (sizeof kCut - 1)) + kCut;
    return text + std::string(width - text.size(), ' ');
}

// Never cuts: a text wider than width is written whole and pushes the rest of the line right.
std::string RightAligned(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// Bad verdicts are upper-cased, as in "FAIL: reason", so they stand out among "ok" and "skipped".
std::string VerdictColumn(const CheckRow& row) {
    std::string verdict = VerdictName(row.verdict);
    if (IsBad(row)) std::transform(verdict.begin(), verdict.end(), verdict.begin(), ::toupper);
    return row.reason.empty() ? verdict : verdict + ": " + row.reason;
}

std::string JsonString(const std::string& text) {
    const unsigned char kFirstPrintable = 0x20;
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < kFirstPrintable) {
            char escaped[sizeof "\\u0000"];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace

bool IsConformant(const std::vector<CheckRow>& rows) {
    return std::none_of(rows.begin(), rows.end(), IsBad);
}

std::string Summary(const std::vector<CheckRow>& rows) {
    // checks leaves out skipped rows, so 15 rows with 3 skipped read "12 checks passed, 3
    // skipped".
    const std::size_t checks = rows.size() - Count(rows, Verdict::kSkipped);
    // This is also true for no rows at all, so rows.back() below is never reached on an empty
    // list.
    if (IsConformant(rows)) {
        return "CONFORMANT: " + std::to_string(checks) + " checks passed, " +
               std::to_string(rows.size() - checks) + " skipped";
    }
    // A crash or timeout in the last row is taken as where the run stopped; that row is left out
    // of the failed list and reported on its own.
    const bool stopped =
        rows.back().verdict == Verdict::kCrash || rows.back().verdict == Verdict::kTimeout;
    std::vector<std::string> failed;
    // When stopped, the bound ends one row early, leaving the last row to the stopped part below.
    for (std::size_t i = 0; i + (stopped ? 1 : 0) < rows.size(); ++i) {
        if (IsBad(rows[i])) failed.push_back(rows[i].call);
    }
    std::vector<std::string> parts;
    // With 5 failures among 20 checks this gives "5 of 20 checks failed: a; b; c (and 2 more)".
    if (!failed.empty()) {
        parts.push_back(std::to_string(failed.size()) + " of " + std::to_string(checks) +
                        " checks failed: " + FirstOf(failed, kFailuresNamed, "; "));
    }
    if (stopped) {
        parts.push_back("the check stopped at " + rows.back().call + ": " + rows.back().reason);
    }
    // shown equals parts.size(), so every part is joined and no "more" is added.
    return "NOT CONFORMANT: " + FirstOf(parts, parts.size(), "; ");
}

void WriteTable(std::ostream& out, const Report& report) {
    const ReportFacts& facts = report.facts;
    out << "palumo-driver-check: " << report.driver << ", each call within " << report.limit.count()
        << " s\n"
        << "checker " << facts.checkerVersion << " for PalumoClientDriver " << facts.pluginVersion
        << ", " << facts.platform << ", " << facts.date << "\n"
        << "driver SHA-256 " << facts.driverSha256 << "\n\n"
        << Cell("call", kCallWidth) << ' ' << Cell("result", kResultWidth) << ' '
        << RightAligned("time (ms)", kTimeWidth) << "  verdict\n";
    for (const CheckRow& row : report.rows) {
        // Rows that called nothing show "-"; a time of 1234 microseconds shows as "1.234".
        const std::string time = row.microseconds ? MillisecondsText(*row.microseconds) : "-";
        out << Cell(row.call, kCallWidth) << ' ' << Cell(row.result, kResultWidth) << ' '
            << RightAligned(time, kTimeWidth) << "  " << VerdictColumn(row) << '\n';
    }
    out << '\n' << Summary(report.rows) << '\n';
}

void WriteJson(std::ostream& out, const Report& report) {
    out << "{\n  \"driver\": " << JsonString(report.driver)
        << ",\n  \"limit_seconds\": " << report.limit.count()
        << ",\n  \"checker_version\": " << JsonString(report.facts.checkerVersion)
        << ",\n  \"plugin_version\": " << JsonString(report.facts.pluginVersion)
        << ",\n  \"driver_sha256\": " << JsonString(report.facts.driverSha256)
        << ",\n  \"platform\": " << JsonString(report.facts.platform)
        << ",\n  \"date\": " << JsonString(report.facts.date)
        << ",\n  \"conformant\": " << (IsConformant(report.rows) ? "true" : "false")
        << ",\n  \"summary\": " << JsonString(Summary(report.rows)) << ",\n  \"checks\": [";
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const CheckRow& row = report.rows[i];
        // The first element gets only a newline and each later one a comma first, so no trailing
        // comma is written; an empty list ends as "[" then "\n  ]". Times go out as raw
        // microseconds, or null.
        out << (i == 0 ? "\n" : ",\n") << "    {\"call\": " << JsonString(row.call)
            << ", \"result\": " << JsonString(row.result) << ", \"microseconds\": "
            << (row.microseconds ? std::to_string(*row.microseconds) : "null")
            << ", \"verdict\": " << JsonString(VerdictName(row.verdict))
            << ", \"reason\": " << JsonString(row.reason) << "}";
    }
    out << "\n  ]\n}\n";
}
