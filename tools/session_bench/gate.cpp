/*
 * Counts arrivals under a mutex; the last arrival wakes every waiter.
 */
#include "gate.h"

void Gate::ArriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (--left_ <= 0) {
        opened_.notify_all();
        return;
    }
    opened_.wait(lock, [this] { return left_ <= 0; });
}
