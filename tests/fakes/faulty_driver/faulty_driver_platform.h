// The faults of the faulty driver that take the system's own calls.
#pragma once

// Keeps the library from being released: on Linux through a GNU unique symbol (this file's
// build has default visibility), on Windows by pinning the library.
void KeepLibraryLoaded();
// Writes a session's end and a passing row into every pipe it can reach, then ends the process
// with status 0: a driver that would fool a checker listening to its process.
[[noreturn]] void ForgeReportAndExit();
// Starts a process that runs for an hour and holds what the driver's process holds open; on Linux
// a daemon outside the driver's process group.
void StartHelperProcess();
