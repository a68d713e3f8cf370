// Linux: the checking child is forked and runs this program again (/proc/self/exe) in a process
// group of its own; its report comes through a pipe that only it inherits. The checker is the
// subreaper of what the child starts, so that a daemon that left the group is found and ended too.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "check_options.h"
#include "child_process.h"
#include "text/whole_number.h"

namespace {

// The child's status when it cannot start the program or its parent stopped listening.
const int kNotStartedStatus = 127;
const int kParentGoneStatus = 3;
const std::size_t kReadSize = 4096;
const char kSelf[] = "/proc/self/exe";
const char kThreads[] = "/proc/self/task";
const char kProcesses[] = "/proc";

std::system_error SystemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "died of signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

[[noreturn]] void StartChild(std::vector<std::string> arguments, int writeEnd) {
    // A group of its own: a helper the driver forks is ended with it.
    setpgid(0, 0);
    // Inherited by this program alone: the exec'd child clears the flag on its own copy.
    const int inherited = dup(writeEnd);
    arguments.push_back(kReportToOption);
    arguments.push_back(std::to_string(inherited));
    std::vector<char*> argv;
    std::string program = kSelf;
    argv.push_back(program.data());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(kSelf, argv.data());
    _exit(kNotStartedStatus);
}

// The parent process of pid, from /proc/PID/stat ("pid (name) state ppid ..."; the name may hold
// anything but ends at the last ")"); 0 when it cannot be read.
pid_t ParentOf(const std::string& pid) {
    std::ifstream stat(std::string(kProcesses) + "/" + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::string::size_type nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    char state = 0;
    long parent = 0;
    std::istringstream(line.substr(nameEnd + 1)) >> state >> parent;
    return static_cast<pid_t>(parent);
}

// Ends every process that is this one's child now: with the checking child gone, they are what it
// left behind and the subreaper inherited.
void EndOrphans() {
    for (bool found = true; found;) {
        found = false;
        std::error_code failed;
        for (const auto& entry : std::filesystem::directory_iterator(kProcesses, failed)) {
            const std::string name = entry.path().filename().string();
            const std::optional<unsigned long> id = palumo::text::WholeNumber<unsigned long>(name);
            if (!id || ParentOf(name) != getpid()) continue;
            const auto orphan = static_cast<pid_t>(*id);
            kill(orphan, SIGKILL);
            waitpid(orphan, nullptr, 0);
            found = true;
        }
    }
}

// The thread that checks: its own faults end the process as before.
pid_t checkingThread = 0;

void ParkThread(int signal) {
    if (gettid() == checkingThread) {
        // Back to the default: the faulting instruction runs again and ends the process.
        std::signal(signal, SIG_DFL);
        return;
    }
    for (;;) pause();
}

}  // namespace

struct ChildProcess::Handles {
    pid_t child = -1;
    int readEnd = -1;
    bool reaped = false;
    int status = 0;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>()) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw SystemError("pipe");
    const pid_t child = fork();
    if (child < 0) throw SystemError("fork");
    if (child == 0) {
        close(ends[0]);
        StartChild(arguments, ends[1]);
    }
    // Also here, so that the group exists before anything is sent to it.
    setpgid(child, child);
    close(ends[1]);
    handles_->child = child;
    handles_->readEnd = ends[0];
}

ChildProcess::~ChildProcess() {
    bool ignored = false;
    if (!handles_->reaped) EndAll(ignored);
    close(handles_->readEnd);
}

bool ChildProcess::Read(std::string& received, std::chrono::milliseconds wait) {
    // Once the child is gone only what is already in the pipe is read: a process it left
    // behind may hold the pipe open.
    pollfd readable{handles_->readEnd, POLLIN, 0};
    const int ready = poll(&readable, 1, handles_->reaped ? 0 : static_cast<int>(wait.count()));
    if (ready < 0 && errno != EINTR) throw SystemError("poll");
    if (ready > 0) {
        char buffer[kReadSize];
        const ssize_t got = read(handles_->readEnd, buffer, sizeof buffer);
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        // At the end of the pipe, poll no longer waits: wait here instead.
        if (got == 0 && !handles_->reaped) std::this_thread::sleep_for(wait);
    }
    if (handles_->reaped) return false;
    if (waitpid(handles_->child, &handles_->status, WNOHANG) == handles_->child) {
        handles_->reaped = true;
    }
    return true;
}

std::string ChildProcess::EndAll(bool& exitedWell) {
    const bool endedByItself = handles_->reaped;
    kill(-handles_->child, SIGKILL);
    if (!handles_->reaped) {
        while (waitpid(handles_->child, &handles_->status, 0) < 0 && errno == EINTR) {
        }
        handles_->reaped = true;
    }
    EndOrphans();
    exitedWell = endedByItself && WIFEXITED(handles_->status) && WEXITSTATUS(handles_->status) == 0;
    return HowItEnded(handles_->status);
}

ReportPipe::ReportPipe(const std::string& end) : end_(std::stoi(end)) {
    // Not handed on to anything the driver starts.
    fcntl(static_cast<int>(end_), F_SETFD, FD_CLOEXEC);
}

void ReportPipe::Write(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t written =
            write(static_cast<int>(end_), bytes.data() + sent, bytes.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) _exit(kParentGoneStatus);
        sent += static_cast<std::size_t>(written);
    }
}

void ReadyCheckingChild() {
    // Standard output carries only the parent's report.
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

std::set<std::uint64_t> ThreadIds() {
    std::set<std::uint64_t> ids;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(kThreads, failed)) {
        ids.insert(std::stoull(entry.path().filename().string()));
    }
    return ids;
}

bool IsStillLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    dlclose(library);
    return true;
}

bool IsOnCallingThreadsStack(const void* address) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    const char* byte = static_cast<const char*>(address);
    const char* low = static_cast<const char*>(lowest);
    return known && byte >= low && byte < low + size;
}

void ParkFaultingThreads() {
    checkingThread = gettid();
    struct sigaction park {};
    park.sa_handler = ParkThread;
    sigemptyset(&park.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL}) sigaction(signal, &park, nullptr);
}

std::string PlatformName() {
    utsname system{};
    uname(&system);
    return std::string("Linux ") + system.release + " " + system.machine;
}

const char kStaysLoadedCause[] =
    "the library has GNU unique symbols (C++ built with default visibility: build with "
    "-fvisibility=hidden and -fvisibility-inlines-hidden, or CXX_VISIBILITY_PRESET hidden and "
    "VISIBILITY_INLINES_HIDDEN) or it loads itself again";
const bool kFileNamesIgnoreCase = false;
