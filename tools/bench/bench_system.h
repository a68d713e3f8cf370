// What the bench asks of the operating system, apart from the floor's file: the machine it runs
// on, the process's peak memory, and the temporary folder the plug-in's log goes to.
#pragma once

#include <cstdint>
#include <string>

// The processor's model name, as the system reports it; "" when it does not.
std::string ProcessorName();

// The most memory the process has held in physical memory so far, in KiB.
std::uint64_t PeakMemoryKiB();

// Makes folder this process's temporary folder, for the code it runs and the libraries it loads.
void SetTempFolder(const std::string& folder);
