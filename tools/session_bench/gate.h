// A point that threads wait at until a given number of them has arrived.
#pragma once

#include <condition_variable>
#include <mutex>

class Gate {
public:
    explicit Gate(int count) : left_(count) {}

    // Counts this thread in and waits until the gate opens.
    void ArriveAndWait();

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int left_;
};
