// Round-trip time figures for a series of identical requests.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <vector>

using Milliseconds = std::chrono::duration<double, std::milli>;

struct RoundTripSummary {
    std::size_t count;
    Milliseconds median;
    Milliseconds p95;  // nearest rank: no more than 5 % of the round trips took longer
    Milliseconds min;
    Milliseconds max;
};

// Needs at least one sample.
RoundTripSummary Summarize(std::vector<Milliseconds> samples);

std::ostream& operator<<(std::ostream& out, const RoundTripSummary& summary);
