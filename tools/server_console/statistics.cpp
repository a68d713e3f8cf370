/*
 * Summarize sorts its own copy of the samples once, then reads the median, the nearest-rank 95th
 * percentile and both ends off that sorted copy. The stream operator prints them with three
 * decimals.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

RoundTripSummary Summarize(std::vector<Milliseconds> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const Milliseconds median =
        n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank: with 10 samples ceil(9.5) is 10, so p95 is samples[9], here the maximum.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    return {n, median, samples[rank - 1], samples.front(), samples.back()};
}

std::ostream& operator<<(std::ostream& out, const RoundTripSummary& summary) {
    // Saved and restored below so that fixed and the precision do not stay on the caller's stream.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << std::fixed << std::setprecision(3) << summary.count << " round trips: median "
        << summary.median.count() << " ms, 95th percentile " << summary.p95.count() << " ms (min "
        << summary.min.count() << " ms, max " << summary.max.count() << " ms)";
    out.flags(flags);
    out.precision(precision);
    return out;
}
