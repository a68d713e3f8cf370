// The checker's command line.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// A command line the checker cannot run; what() says which argument is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CheckOptions {
    std::string driver;
    // The longest a driver call may take: long enough for a real instrument's calibration or
    // measurement, short enough that a hung call is told soon.
    std::chrono::seconds limit{10};
    bool json = false;
    bool help = false;
    bool version = false;
    // Given only to the checking child by its parent: the pipe it reports through and the token
    // that ends its report.
    std::string reportTo;
    std::string session;
};

// The options that carry the pipe and the token to the checking child.
extern const char kReportToOption[];
extern const char kSessionOption[];

// Throws UsageError.
CheckOptions ParseCheckOptions(const std::vector<std::string>& arguments);

extern const char kCheckUsage[];

// Exit statuses; --help and --version end with the first.
const int kConformantStatus = 0;
const int kNotConformantStatus = 1;
const int kUsageStatus = 2;
