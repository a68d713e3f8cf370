/*
 * Prints the bench's figures as fixed-width text: a table with one row per request kind, then two
 * lines on peak memory. Each row shows the count and bytes of the lines one request logs. It then
 * shows the median plug-in and floor times, and the median and quartiles of their per-round ratio.
 */
#include "report.h"

#include <iomanip>
#include <numeric>
#include <ostream>

#include "bench_statistics.h"

namespace {

const int kLabelWidth = 28;
const int kLinesWidth = 14;
const int kMicrosecondsWidth = 12;
const int kRatioWidth = 8;
const int kDecimals = 2;

std::string LogLinesText(const std::vector<std::size_t>& lines) {
    // The byte count is the sum of the line lengths: lines of 30 and 42 bytes print as "2, 72 B".
    const std::size_t bytes = std::accumulate(lines.begin(), lines.end(), std::size_t{0});
    return std::to_string(lines.size()) + ", " + std::to_string(bytes) + " B";
}

}  // namespace

void PrintTable(std::ostream& out, const std::vector<KindResult>& results) {
    out << std::left << std::setw(kLabelWidth) << "request" << std::setw(kLinesWidth) << "log lines"
        << std::right << std::setw(kMicrosecondsWidth) << "plug-in us"
        << std::setw(kMicrosecondsWidth) << "floor us" << std::setw(kRatioWidth) << "ratio"
        << "  ratio p25-p75\n";
    // Fixed notation with 2 decimals is set once for every row, and it stays set on out after the
    // call.
    out << std::fixed << std::setprecision(kDecimals);
    for (const KindResult& result : results) {
        const Spread ratio = SpreadOf(result.figures.Ratios());
        out << std::left << std::setw(kLabelWidth) << result.label << std::setw(kLinesWidth)
            << LogLinesText(result.logLines) << std::right << std::setw(kMicrosecondsWidth)
            << SpreadOf(result.figures.plugin).median << std::setw(kMicrosecondsWidth)
            << SpreadOf(result.figures.floor).median << std::setw(kRatioWidth) << ratio.median
            << "  " << ratio.lowerQuartile << '-' << ratio.upperQuartile << '\n';
    }
}

void PrintMemory(std::ostream& out, const MemoryRun& run) {
    // Both peaks are cast to signed before subtracting, so a lower second reading gives a negative
    // growth instead of wrapping around.
    const auto growth =
        static_cast<long long>(run.peakAfterKiB) - static_cast<long long>(run.peakBeforeKiB);
    out << "peak memory before " << run.requests << " requests: " << run.peakBeforeKiB << " KiB\n"
        << "peak memory after " << run.requests << " requests: " << run.peakAfterKiB << " KiB ("
        << std::showpos << growth << std::noshowpos << " KiB; " << std::fixed
        << std::setprecision(1) << run.seconds << " s)\n";
}
