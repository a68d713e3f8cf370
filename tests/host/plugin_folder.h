// A copy of the built plug-in in a scratch folder of its own, with real driver libraries in its
// drivers folder: the layout of a user's machine. The folder is removed with the object.
#pragma once

#include <string>

class PluginFolder {
public:
    PluginFolder();
    ~PluginFolder();
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    // A path below the folder, given with "/" and written with the platform's separator.
    std::string Native(std::string relative) const;
    std::string PluginPath() const;
    // The driver library drivers/<relative> with the platform's library suffix, e.g. for
    // "Palumo/my.model".
    std::string DriverPath(const std::string& relative) const;
    // Puts a copy of the driver library at source (the recording driver when none) there.
    void AddDriver(const std::string& relative, const std::string& source = std::string()) const;

private:
    std::string folder_;
};
