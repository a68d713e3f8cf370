// The checker's own platform layer: the child process that runs the check, the pipe it reports
// through, and what the child can learn of its own threads, stack and loaded libraries.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The parent's side of a checking child: this program again, with arguments and then
// "--report-to" and the write end of a pipe. The child and every process it starts are ended
// together (Linux: its own process group; Windows: a job object).
class ChildProcess {
public:
    // Throws std::system_error when the child cannot be started.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits up to wait for bytes of the child and appends them to received; false once the child
    // has ended and its bytes are read (a process it left behind may hold the pipe for ever).
    bool Read(std::string& received, std::chrono::milliseconds wait);
    // Ends the child and everything it started, and tells how the child ended ("exited with
    // status 0", "died of signal 11 (Segmentation fault)"); exitedWell: status 0 of its own.
    std::string EndAll(bool& exitedWell);

    struct Handles;

private:
    std::unique_ptr<Handles> handles_;
};

// The child's side of the pipe, named by the text after "--report-to".
class ReportPipe {
public:
    explicit ReportPipe(const std::string& end);
    // Writes all of bytes; ends the process when the parent is gone.
    void Write(const std::string& bytes);

private:
    std::intptr_t end_;
};

// Readies the child before the driver is loaded: the driver's output goes to standard error, and
// a crash ends the process at once with a status that tells how (no debugger, no dialog).
void ReadyCheckingChild();

// What the child knows of itself: the ids of its threads.
std::set<std::uint64_t> ThreadIds();
// Whether the library at path is still loaded in this process.
bool IsStillLoaded(const std::string& path);
// Whether address lies in the calling thread's stack.
bool IsOnCallingThreadsStack(const void* address);
// From now on a thread other than the calling one that faults (running code of an unloaded
// library) is parked for ever instead of ending the process, so that it is counted as still
// running. A fault of the calling thread still ends the process.
void ParkFaultingThreads();

// "Linux x86_64", "Windows x64", "Windows x64 (Wine 8.0)".
std::string PlatformName();
// The platform's likely causes of a library that stays loaded after its last release.
extern const char kStaysLoadedCause[];
// Whether the loader matches file names regardless of case.
extern const bool kFileNamesIgnoreCase;
