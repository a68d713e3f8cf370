// The instrument's memory of measured samples, and which of them is read.
#pragma once

#include <vector>

#include "sample_spectra.h"

namespace sim {

class SampleStore {
public:
    // Stores the reading as the newest sample and makes it the current one.
    void Add(const Reading& reading);
    void Clear();
    int Count() const;
    // False when no sample has that index (0 is the oldest).
    bool Select(int index);
    // Null while the store is empty.
    const Reading* Current() const;

private:
    std::vector<Reading> samples_;
    int current_ = -1;
};

}  // namespace sim
