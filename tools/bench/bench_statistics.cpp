/*
 * Quantile sorts its own copy of the values and interpolates linearly between the two ranks
 * nearest the fraction; SpreadOf takes the median and both quartiles that way.
 */
#include "bench_statistics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const double kHalf = 0.5;
const double kQuarter = 0.25;
const double kThreeQuarters = 0.75;

}  // namespace

double Quantile(std::vector<double> values, double fraction) {
    if (values.empty()) throw std::invalid_argument("no values to take a quantile of");
    std::sort(values.begin(), values.end());
    // With four values and fraction 0.25 the rank is 0.75, so the result is v[0] + 0.75 * (v[1] -
    // v[0]); fraction 1 gives rank 3, where above is clamped to the last index.
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return values[below] + weight * (values[above] - values[below]);
}

Spread SpreadOf(const std::vector<double>& values) {
    return {Quantile(values, kHalf), Quantile(values, kQuarter), Quantile(values, kThreeQuarters)};
}
