// The bench's figures as a plain table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "bench_rounds.h"

struct KindResult {
    std::string label;
    std::vector<std::size_t> logLines;  // the length of each line one request logs
    RoundFigures figures;
};

// One row per kind: its log lines, the median microseconds per request of plug-in and floor over
// the rounds, the median of the per-round ratio and the interquartile range of that ratio.
void PrintTable(std::ostream& out, const std::vector<KindResult>& results);

struct MemoryRun {
    unsigned long requests;
    std::uint64_t peakBeforeKiB;
    std::uint64_t peakAfterKiB;
    double seconds;
};

void PrintMemory(std::ostream& out, const MemoryRun& run);
