// The bench's command line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A command line the bench cannot run; what() says which argument is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BenchOptions {
    std::string pluginPath;
    unsigned long rounds = 30;
    unsigned long batch = 100;
    unsigned long requests = 1000000;  // the memory run
    bool help = false;
    bool version = false;
};

// defaultPluginPath is the plug-in the bench loads unless --plugin names another. Throws
// UsageError.
BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments,
                               const std::string& defaultPluginPath);

extern const char kBenchUsage[];
