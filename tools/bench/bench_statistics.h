// Figures over the rounds of a benchmark.
#pragma once

#include <vector>

// The value below which the given fraction (0 to 1) of the values lies, interpolated linearly
// between the two nearest ranks. Needs at least one value; their order does not matter.
double Quantile(std::vector<double> values, double fraction);

// The middle of a series of per-round figures and how far its middle half spreads.
struct Spread {
    double median;
    double lowerQuartile;
    double upperQuartile;
};

Spread SpreadOf(const std::vector<double>& values);
