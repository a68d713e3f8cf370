#include "bench_options.h"

#include "parse_number.h"

namespace {

// An option that takes a count: how many rounds, requests per batch, requests in the memory run.
// The largest is large enough for any run worth its time, small enough that a typo does not run for
// days.
struct CountOption {
    const char* name;
    unsigned long BenchOptions::*field;
    unsigned long max;
};

const CountOption kCountOptions[] = {
    {"--rounds", &BenchOptions::rounds, 100000},
    {"--batch", &BenchOptions::batch, 100000},
    {"--requests", &BenchOptions::requests, 100000000},
};

const char kPluginOption[] = "--plugin";
const char kFloorLinesOption[] = "--floor-lines";
// Far longer than any line the log writes (its texts keep at most 4 KiB).
const unsigned long kLongestFloorLine = 1 << 20;

const CountOption* FindCountOption(const std::string& name) {
    for (const CountOption& option : kCountOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

unsigned long Count(const CountOption& option, const std::string& value) {
    if (const auto count = ParseNumber(value, 1, option.max)) return *count;
    throw UsageError(std::string(option.name) + " takes a whole number from 1 to " +
                     std::to_string(option.max) + ", not '" + value + "'");
}

// "35,60,21": the length of each line, line end included.
std::vector<std::size_t> FloorLines(const std::string& value) {
    std::vector<std::size_t> lines;
    std::string::size_type begin = 0;
    for (std::string::size_type end = 0; end != std::string::npos; begin = end + 1) {
        end = value.find(',', begin);
        const std::string length = value.substr(begin, end - begin);
        const auto parsed = ParseNumber(length, 1, kLongestFloorLine);
        if (!parsed) {
            throw UsageError(std::string(kFloorLinesOption) + " takes line lengths from 1 to " +
                             std::to_string(kLongestFloorLine) + " separated by commas, not '" +
                             value + "'");
        }
        lines.push_back(*parsed);
    }
    return lines;
}

}  // namespace

const char kBenchUsage[] =
    "Usage: palumo-bench [--plugin PATH] [--rounds N] [--batch N] [--requests N]\n"
    "\n"
    "Times the plug-in's SimulationExecute on the simulated instrument for five kinds of request\n"
    "(Hello, an unknown command, GetSpectralData, GetSpectralDataAll and a 60 KiB SetOption)\n"
    "against the floor of its log: the opens, checks, writes and closes that the log lines of\n"
    "each request need at the least, on a file beside the log. Plug-in batches and floor batches\n"
    "alternate, and each table row gives the median microseconds per request over the rounds,\n"
    "the median ratio of plug-in to floor and the interquartile range of that ratio. Then it\n"
    "shows the process's peak memory before and after a mix of the kinds.\n"
    "\n"
    "  --plugin PATH   the plug-in (default: the one beside this program, with its drivers)\n"
    "  --rounds N      rounds of plug-in and floor batches per kind (default 30)\n"
    "  --batch N       requests per batch (default 100)\n"
    "  --requests N    requests of the memory run (default 1000000)\n"
    "  --floor-lines L,L,...\n"
    "                  time only the floor of one request that logs lines of these lengths\n"
    "                  (bytes, line end included) and print its microseconds per request;\n"
    "                  tools/bench/rdp_round_trip.py sets the RDP round trip against it\n"
    "  --help          show this text\n"
    "\n"
    "The log goes to a scratch folder below the temporary folder, removed at the end.\n"
    "Exit status: 0 done, 1 the plug-in or the floor failed, 2 a usage error.\n";

BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments,
                               const std::string& defaultPluginPath) {
    BenchOptions options;
    options.pluginPath = defaultPluginPath;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        const CountOption* count = FindCountOption(name);
        if (count == nullptr && name != kPluginOption && name != kFloorLinesOption) {
            throw UsageError("unknown argument '" + name + "'");
        }
        if (i + 1 == arguments.size()) throw UsageError(name + " needs a value");
        const std::string& value = arguments[++i];
        if (name == kFloorLinesOption) {
            options.floorLines = FloorLines(value);
        } else if (count == nullptr) {
            options.pluginPath = value;
        } else {
            options.*(count->field) = Count(*count, value);
        }
    }
    return options;
}
