/*
 * Keeps stored readings oldest first with the index of the current one, where -1 means none.
 */
#include "sample_store.h"

namespace sim {

void SampleStore::Add(const Reading& reading) {
    samples_.push_back(reading);
    current_ = Count() - 1;
}

void SampleStore::Clear() {
    samples_.clear();
    current_ = -1;
}

int SampleStore::Count() const { return static_cast<int>(samples_.size()); }

bool SampleStore::Select(int index) {
    if (index < 0 || index >= Count()) return false;
    current_ = index;
    return true;
}

// Valid only until the next Add or Clear, which may move or free the readings.
const Reading* SampleStore::Current() const { return current_ < 0 ? nullptr : &samples_[current_]; }

}  // namespace sim
