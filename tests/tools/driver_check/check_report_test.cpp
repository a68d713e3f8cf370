/*
 * Checks how a driver check's rows become a verdict, a one-line summary, a column table and a JSON
 * document. The tests build rows with the Row helper and pass them to IsConformant and Summary, or
 * wrap them with the driver path, the per-call limit and kFacts before handing them to WriteTable
 * or WriteJson. Skipped rows count neither as passes nor as failures. A crash or timeout row adds
 * where the check stopped. Table columns line up under their headings.
 */
#include "check_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every row made here answers "true" in 3 microseconds, so only the call, verdict and reason
// differ between rows unless a test overwrites them.
CheckRow Row(const std::string& call, Verdict verdict, const std::string& reason = "") {
    CheckRow row;
    row.call = call;
    row.result = "true";
    row.microseconds = 3;
    row.verdict = verdict;
    row.reason = reason;
    return row;
}

// The fields print in this order: checker version, plug-in version, driver SHA-256, platform, then
// the date, as the header lines and JSON keys below show.
const ReportFacts kFacts = {"1.1.0", "1.0.0", "ab01", "Linux 6.1 x86_64", "2026-12-09T05:00:00Z"};

const CheckRow kSkipped = Row("Configure()", Verdict::kSkipped, "not called");

TEST(Summary, SkippedChecksNeitherPassNorFail) {
    const std::vector<CheckRow> rows = {Row("Connect()", Verdict::kOk), kSkipped};
    EXPECT_TRUE(IsConformant(rows));
    // One ok row and one skipped row still conform, and the skip is reported next to the pass
    // count.
    EXPECT_EQ(Summary(rows), "CONFORMANT: 1 checks passed, 1 skipped");
}

TEST(Summary, NamesTheFirstThreeFailedChecksAndCountsTheRest) {
    std::vector<CheckRow> rows = {Row("Connect()", Verdict::kOk), kSkipped};
    for (const char* call : {"A()", "B()", "C()", "D()", "E()"}) {
        rows.push_back(Row(call, Verdict::kFail, "wrong"));
    }
    EXPECT_FALSE(IsConformant(rows));
    // Seven rows: one ok, one skipped, five failed. Skipped rows leave the total, giving "5 of 6".
    // Only A, B and C are named; D and E become "(and 2 more)".
    EXPECT_EQ(Summary(rows), "NOT CONFORMANT: 5 of 6 checks failed: A(); B(); C() (and 2 more)");
}

TEST(Summary, ACrashOrATimeoutIsWhereTheCheckStopped) {
    const std::vector<CheckRow> crashed = {
        Row("GetSerialNum()", Verdict::kFail, "null"),
        Row("GetSpectralData(1, 10)", Verdict::kCrash, "the process died of signal 11")};
    EXPECT_FALSE(IsConformant(crashed));
    // The crash row counts in the total (2) but not among the failures (1). It is reported after
    // them as the point where the check stopped, with its reason.
    EXPECT_EQ(Summary(crashed),
              "NOT CONFORMANT: 1 of 2 checks failed: GetSerialNum(); the check stopped at "
              "GetSpectralData(1, 10): the process died of signal 11");
    const std::vector<CheckRow> hung = {Row("Measure()", Verdict::kTimeout, "did not return")};
    EXPECT_FALSE(IsConformant(hung));
    // With no failed rows the "N of M" part is left out and only the stopping point is given.
    EXPECT_EQ(Summary(hung), "NOT CONFORMANT: the check stopped at Measure(): did not return");
}

TEST(WriteTable, ARowPerCheckInColumnsThenTheSummary) {
    CheckRow exports = Row("exports", Verdict::kFail, "missing: Execute");
    exports.result = "30 of 31";
    exports.microseconds.reset();
    CheckRow angles = Row("GetAngleValue(0..4)", Verdict::kOk);
    // A 40-byte result is longer than the result column, so it is cut to 29 bytes plus "..." (32
    // characters).
    angles.result = std::string(40, 'n');
    angles.microseconds = 1234;
    std::ostringstream out;
    WriteTable(out, {"/d/x.so", std::chrono::seconds(10), kFacts, {angles, exports}});

    std::istringstream lines(out.str());
    std::vector<std::string> table;
    for (std::string line; std::getline(lines, line);) table.push_back(line);
    // There are nine lines: three header lines, a blank, the heading, two rows, a blank and the
    // summary.
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[0], "palumo-driver-check: /d/x.so, each call within 10 s");
    EXPECT_EQ(table[1],
              "checker 1.1.0 for PalumoClientDriver 1.0.0, Linux 6.1 x86_64, 2026-12-09T05:00:00Z");
    EXPECT_EQ(table[2], "driver SHA-256 ab01");
    // Dropping the version and SHA lines leaves the blank, heading, rows and summary at indices 1
    // to 6.
    table.erase(table.begin() + 1, table.begin() + 3);
    EXPECT_EQ(table[1], "");
    EXPECT_EQ(table[2].find("call "), 0u);
    // Each column starts where its heading does; times end where theirs does.
    const std::string::size_type result = table[2].find("result");
    const std::string::size_type timeEnd = table[2].find("time (ms)") + sizeof "time (ms)" - 1;
    const auto spaces = [](std::size_t count) { return std::string(count, ' '); };
    EXPECT_EQ(table[2].substr(timeEnd), "  verdict");
    // "GetAngleValue(0..4)" is 19 characters, so it is padded to the result column. After the
    // 32-character result, the padding right-aligns the 5-character "1.234" (1234 µs) so that it
    // ends under "time (ms)".
    EXPECT_EQ(table[3], "GetAngleValue(0..4)" + spaces(result - 19) + std::string(29, 'n') + "..." +
                            spaces(timeEnd - result - 32 - 5) + "1.234  ok");
    // "exports" is 7 characters and "30 of 31" is 8. A missing time prints as a single "-"
    // right-aligned in the time column, and a failed verdict carries its reason after "FAIL: ".
    EXPECT_EQ(table[4], "exports" + spaces(result - 7) + "30 of 31" +
                            spaces(timeEnd - result - 8 - 1) + "-  FAIL: missing: Execute");
    EXPECT_EQ(table[5], "");
    EXPECT_EQ(table[6], "NOT CONFORMANT: 1 of 2 checks failed: exports");
}

TEST(WriteJson, TextsAreEscapedAndAMissingTimeIsNull) {
    CheckRow row = Row("GetAngleValue(0)", Verdict::kFail, "answered \"a\\b\"\n");
    row.microseconds.reset();
    std::ostringstream out;
    WriteJson(out, {"C:\\d\\x.dll", std::chrono::seconds(2), kFacts, {row}});
    EXPECT_EQ(out.str(),
              "{\n"
              "  \"driver\": \"C:\\\\d\\\\x.dll\",\n"
              "  \"limit_seconds\": 2,\n"
              "  \"checker_version\": \"1.1.0\",\n"
              "  \"plugin_version\": \"1.0.0\",\n"
              "  \"driver_sha256\": \"ab01\",\n"
              "  \"platform\": \"Linux 6.1 x86_64\",\n"
              "  \"date\": \"2026-12-09T05:00:00Z\",\n"
              "  \"conformant\": false,\n"
              "  \"summary\": \"NOT CONFORMANT: 1 of 1 checks failed: GetAngleValue(0)\",\n"
              "  \"checks\": [\n"
              "    {\"call\": \"GetAngleValue(0)\", \"result\": \"true\", \"microseconds\": null, "
              "\"verdict\": \"fail\", \"reason\": \"answered \\\"a\\\\b\\\"\\u000A\"}\n"
              "  ]\n"
              "}\n");
}

}  // namespace
