/*
 * Turns the bench's arguments into BenchOptions, starting from the defaults and the given plug-in
 * path. The count options sit in one table that pairs each name with a pointer to its BenchOptions
 * member and its largest allowed value, so one loop parses all of them. "--help", "-h" and
 * "--version" end parsing at once. Every argument that cannot be used throws UsageError with a
 * message naming it.
 */
#include "bench_options.h"

#include "text/whole_number.h"

namespace {

// An option that takes a count: how many rounds, requests per batch, requests in the memory run.
// The largest is large enough for any run worth its time, small enough that a typo does not run for
// days.
struct CountOption {
    const char* name;
    // Pointer to the BenchOptions member that the value goes into, so the parser needs no case per
    // option.
    unsigned long BenchOptions::*field;
    unsigned long max;
};

// Rounds and batch are capped at 100000 each, the memory run at 100000000 requests.
const CountOption kCountOptions[] = {
    {"--rounds", &BenchOptions::rounds, 100000},
    {"--batch", &BenchOptions::batch, 100000},
    {"--requests", &BenchOptions::requests, 100000000},
};

const char kPluginOption[] = "--plugin";

// Exact, case-sensitive match; nullptr for any other name.
const CountOption* FindCountOption(const std::string& name) {
    for (const CountOption& option : kCountOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

unsigned long Count(const CountOption& option, const std::string& value) {
    // Anything WholeNumber does not give back as a number from 1 to the option's largest fails;
    // "--batch 0", for example, throws "--batch takes a whole number from 1 to 100000, not '0'".
    if (const auto count = palumo::text::WholeNumber<unsigned long>(value, 1, option.max))
        return *count;
    throw UsageError(std::string(option.name) + " takes a whole number from 1 to " +
                     std::to_string(option.max) + ", not '" + value + "'");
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
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "The log goes to a scratch folder below the temporary folder, removed at the end.\n"
    "Exit status: 0 done, 1 the plug-in or the floor failed, 2 a usage error.\n";

BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments,
                               const std::string& defaultPluginPath) {
    BenchOptions options;
    // Kept unless a --plugin argument replaces it.
    options.pluginPath = defaultPluginPath;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Returns at once, so arguments after it go unchecked: "--help --rounds x" shows help,
        // while "--rounds x --help" throws first.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (name == "--version") {
            options.version = true;
            return options;
        }
        const CountOption* count = FindCountOption(name);
        // Any other text, including a stray value, is an unknown argument.
        if (count == nullptr && name != kPluginOption) {
            throw UsageError("unknown argument '" + name + "'");
        }
        // A name as the last argument has no value to take.
        if (i + 1 == arguments.size()) throw UsageError(name + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--plugin --rounds" sets
        // the path to "--rounds".
        const std::string& value = arguments[++i];
        if (count == nullptr) {
            options.pluginPath = value;
        } else {
            // Repeated options overwrite, so the last value given wins.
            options.*(count->field) = Count(*count, value);
        }
    }
    return options;
}
