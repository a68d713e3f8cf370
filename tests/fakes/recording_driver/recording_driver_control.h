// The test's side of the recording driver: loads the same library the plug-in loads (so both see
// one state) and reaches its configuration exports.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/platform.h"

class RecordingDriverControl {
public:
    // The folder that plays the plug-in's folder; its drivers/Palumo holds "recording".
    static std::string PluginFolder() { return PALUMO_TEST_PLUGIN_DIR; }
    static std::string LibraryPath(const std::string& name = "recording") {
        return PluginFolder() + "/drivers/Palumo/" + name + palumo::platform::kLibrarySuffix;
    }

    // name: which build of the recording driver, each with a state of its own.
    explicit RecordingDriverControl(const std::string& name = "recording")
        : library_(palumo::platform::OpenLibrary(LibraryPath(name).c_str())) {
        Find(setAnswer_, "RecordingDriverSetAnswer");
        Find(calls_, "RecordingDriverCalls");
        Find(reset_, "RecordingDriverReset");
        reset_();
    }
    ~RecordingDriverControl() { palumo::platform::CloseLibrary(library_); }

    void SetAnswer(const std::string& function, const std::string& answer) {
        setAnswer_(function.c_str(), answer.c_str());
    }
    // Every call since the last reset, one "Name(arguments)" per line.
    std::string Calls() const { return calls_(); }
    void Reset() { reset_(); }

private:
    template <typename Function>
    void Find(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(palumo::platform::FindFunction(library_, name));
    }

    palumo::platform::LibraryHandle library_;
    void (*setAnswer_)(const char*, const char*) = nullptr;
    const char* (*calls_)() = nullptr;
    void (*reset_)() = nullptr;
};
