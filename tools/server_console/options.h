// The console's command line.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "palumo/server/wts_channel.h"

// A command line the console cannot run; what() says which argument is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The build makes these next to the program; the console uses them unless told otherwise.
constexpr char DefaultCertificateName[] = "palumo-server-console.crt";
constexpr char DefaultPrivateKeyName[] = "palumo-server-console.key";

struct Options {
    std::uint16_t port = 0;  // 0: any free port, printed once listening
    std::string bindAddress = "127.0.0.1";
    std::string certificateFile;  // empty: the file the build made, next to the program
    std::string privateKeyFile;
    std::string scriptFile;             // "-" for standard input
    std::vector<std::string> commands;  // script lines given with --command
    std::string repliesFile;            // empty: replies are only printed
    std::chrono::milliseconds replyTimeout{5000};
    std::chrono::seconds connectTimeout{60};
    unsigned long repeat = 1;
    palumo::server::ChannelKind channels = palumo::server::ChannelKind::Static;
    bool endSession = false;
    bool help = false;
    bool version = false;
};

// Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

std::string HelpText(const std::string& program);
