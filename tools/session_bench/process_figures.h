// What the process holds: its threads and its resident memory.
#pragma once

struct ProcessFigures {
    long threads;
    long residentKiB;
};

// From /proc/self/status ("Threads:", "VmRSS:"); -1 for a figure it does not show.
ProcessFigures CurrentProcessFigures();
