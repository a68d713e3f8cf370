// The plug-in's log during a fuzz run: in a scratch folder of the run's own, emptied now and then.
// The log opens its file for every line and never shortens it, so a long run would otherwise fill
// the disk with lines nobody reads.
#pragma once

#include "scratch_log.h"

class FuzzLog {
public:
    // Empties the file once it has grown large. Not every time: on ext4 a truncation costs more
    // than the input, and makes the next close of the file flush it to the disk.
    void Trim();

private:
    ScratchLog log_;
};
