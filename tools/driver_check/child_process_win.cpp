// Windows: the checking child is this program again, started in a job object that ends it and
// every process it starts; its report comes through an anonymous pipe whose write end only it
// inherits.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "check_options.h"
#include "child_process.h"

namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

const ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_IN_PAGE_ERROR, "page not readable"},
};
// Statuses from here up are exception codes (NTSTATUS errors), not a program's own.
const DWORD kFirstErrorStatus = 0xC0000000;
const DWORD kStatusLength = sizeof "0x12345678";
// The child's status when its parent stopped listening.
const UINT kParentGoneStatus = 3;

std::system_error SystemError(const char* what) {
    return std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

std::string HowItEnded(DWORD status) {
    if (status < kFirstErrorStatus) return "exited with status " + std::to_string(status);
    char number[kStatusLength];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(status));
    std::string how = std::string("raised exception ") + number;
    for (const ExceptionName& known : kExceptionNames) {
        if (known.code == status) how += std::string(" (") + known.name + ")";
    }
    return how;
}

// Quoted for the command line as the C runtime splits it: backslashes before a quote doubled.
std::string Quoted(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted += std::string(c == '"' ? 2 * backslashes + 1 : backslashes, '\\') + c;
        backslashes = 0;
    }
    return quoted + std::string(2 * backslashes, '\\') + "\"";
}

std::string ThisProgram() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

// A crash ends the child with the exception's code as its status, for the parent to tell.
LONG WINAPI EndWithExceptionCode(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The thread that checks: its own faults end the process as before.
DWORD checkingThread = 0;

LONG WINAPI ParkThread(EXCEPTION_POINTERS* exception) {
    if (GetCurrentThreadId() == checkingThread) return EndWithExceptionCode(exception);
    for (;;) Sleep(INFINITE);
}

}  // namespace

struct ChildProcess::Handles {
    HANDLE job = nullptr;
    HANDLE process = nullptr;
    HANDLE readEnd = nullptr;
    bool ended = false;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&handles_->readEnd, &writeEnd, &inherit, 0)) throw SystemError("CreatePipe");
    SetHandleInformation(handles_->readEnd, HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = Quoted(ThisProgram());
    for (const std::string& argument : arguments) commandLine += " " + Quoted(argument);
    commandLine += std::string(" ") + kReportToOption + " " +
                   std::to_string(reinterpret_cast<std::uintptr_t>(writeEnd));

    // The driver's output goes to standard error: standard output carries only the report.
    HANDLE errors = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = errors;
    startup.hStdError = errors;
    PROCESS_INFORMATION started{};
    handles_->job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(handles_->job, JobObjectExtendedLimitInformation, &limits,
                            sizeof limits);
    // Suspended until it is in the job, so that nothing it starts escapes the job.
    const BOOL created = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &started);
    CloseHandle(writeEnd);
    if (errors != nullptr) CloseHandle(errors);
    if (!created) throw SystemError("CreateProcess");
    AssignProcessToJobObject(handles_->job, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    handles_->process = started.hProcess;
}

ChildProcess::~ChildProcess() {
    bool ignored = false;
    EndAll(ignored);
    CloseHandle(handles_->process);
    CloseHandle(handles_->readEnd);
    CloseHandle(handles_->job);
}

bool ChildProcess::Read(std::string& received, std::chrono::milliseconds wait) {
    DWORD available = 0;
    if (PeekNamedPipe(handles_->readEnd, nullptr, 0, nullptr, &available, nullptr) &&
        available > 0) {
        std::string buffer(available, '\0');
        DWORD got = 0;
        if (ReadFile(handles_->readEnd, buffer.data(), available, &got, nullptr) && got > 0) {
            received.append(buffer, 0, got);
            return true;
        }
    }
    // Once the child is gone only what is already in the pipe is read: a process it left
    // behind may hold the pipe open.
    if (handles_->ended) return false;
    const DWORD waitMs = static_cast<DWORD>(wait.count());
    handles_->ended = WaitForSingleObject(handles_->process, waitMs) == WAIT_OBJECT_0;
    return true;
}

std::string ChildProcess::EndAll(bool& exitedWell) {
    const bool endedByItself = handles_->ended;
    TerminateJobObject(handles_->job, 1);
    WaitForSingleObject(handles_->process, INFINITE);
    handles_->ended = true;
    DWORD status = 0;
    GetExitCodeProcess(handles_->process, &status);
    exitedWell = endedByItself && status == 0;
    return HowItEnded(status);
}

ReportPipe::ReportPipe(const std::string& end)
    : end_(static_cast<std::intptr_t>(std::stoull(end))) {
    // Not handed on to anything the driver starts.
    SetHandleInformation(reinterpret_cast<HANDLE>(end_), HANDLE_FLAG_INHERIT, 0);
}

void ReportPipe::Write(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(end_), bytes.data() + sent,
                       static_cast<DWORD>(bytes.size() - sent), &written, nullptr)) {
            TerminateProcess(GetCurrentProcess(), kParentGoneStatus);
        }
        sent += written;
    }
}

void ReadyCheckingChild() {
    // No dialog and, under Wine, no debugger for a driver's crash.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndWithExceptionCode);
}

std::set<std::uint64_t> ThreadIds() {
    std::set<std::uint64_t> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == self) ids.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

bool IsStillLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

bool IsOnCallingThreadsStack(const void* address) {
    ULONG_PTR lowest = 0;
    ULONG_PTR highest = 0;
    GetCurrentThreadStackLimits(&lowest, &highest);
    const ULONG_PTR at = reinterpret_cast<ULONG_PTR>(address);
    return at >= lowest && at < highest;
}

void ParkFaultingThreads() {
    checkingThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(ParkThread);
}

std::string PlatformName() {
    std::string name = "Windows x64";
    // Wine says so through an export of its own ntdll.
    using WineVersion = const char* (*)();
    const auto wineVersion = reinterpret_cast<WineVersion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    if (wineVersion != nullptr) name += std::string(" (Wine ") + wineVersion() + ")";
    return name;
}

const char kStaysLoadedCause[] =
    "the driver holds a reference to its own library (LoadLibrary of its own file, or "
    "GetModuleHandleEx with GET_MODULE_HANDLE_EX_FLAG_PIN)";
const bool kFileNamesIgnoreCase = true;
