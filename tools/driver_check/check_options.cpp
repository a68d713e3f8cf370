/*
 * Turns the checker's arguments into CheckOptions, throwing UsageError for anything it cannot run.
 * It also holds the usage text and the two option names by which a parent hands its pipe and token
 * to the checking child. Arguments are read left to right in one pass. --help or --version returns
 * at once, so nothing after them is checked, not even a missing DRIVER.
 */
#include "check_options.h"

#include "text/whole_number.h"

namespace {

// An hour: more than any driver call may take, little enough that a typo does not wait for days.
const unsigned long kLongestLimitSeconds = 3600;

}  // namespace

// These options are not in the usage text; the side that starts the child appends them to the
// child's arguments.
const char kReportToOption[] = "--report-to";
const char kSessionOption[] = "--session";

// The text is fixed: the number of driver functions, the default of 10 and the largest of 3600 are
// written out here and do not follow kLongestLimitSeconds or CheckOptions::limit.
const char kCheckUsage[] =
    "Usage: palumo-driver-check [--json] [--timeout SECONDS] DRIVER\n"
    "\n"
    "Checks that the instrument driver library DRIVER (a .dll on Windows, a .so on Linux) works\n"
    "with PalumoClientDriver. It loads DRIVER by its full path as the plug-in does and names\n"
    "every one of the 31 driver functions it lacks. Then it runs a session of safe calls:\n"
    "connection, serial number, angles and wavelengths, calibration, a measurement, every\n"
    "spectrum, the stored samples, settings and options (with \"|\" in names and values),\n"
    "languages, errors and disconnection. Each call must return within the limit; texts must\n"
    "not be null and must fit a reply; values must be finite; an index out of range or an\n"
    "unknown name must fail (\"\", false, or the function's own failure value for a number)\n"
    "with a reason from GetLastErrorCode and GetLastErrorString. Configure, ClearSamples and\n"
    "Execute are not called. Every index is also tried at -1, the count, 30, 31 and the\n"
    "smallest and largest int; texts must not lie in the caller's stack; after the unload\n"
    "(StopDriver first, when the driver has it) no thread of the driver may run and the library\n"
    "must be gone. The calls run in a child process: a call that crashes or does not return is\n"
    "named, and only a session that ran to its end passes. The report names the checker, the\n"
    "plug-in version, the driver's SHA-256, the platform and the date. Connect the instrument\n"
    "first: the session connects, calibrates and measures.\n"
    "\n"
    "  --json             the report as JSON instead of a table\n"
    "  --timeout SECONDS  the longest a call may take (default 10, at most 3600)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 the driver is conformant, 1 it is not, 2 a usage error.\n";

CheckOptions ParseCheckOptions(const std::vector<std::string>& arguments) {
    CheckOptions options;
    bool driverGiven = false;
    // A value option moves i past its value, so "--timeout 5 x.so" reads 5 as the time and x.so as
    // DRIVER.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--version") {
            options.version = true;
            return options;
        }
        if (argument == "--json") {
            options.json = true;
        } else if (argument == kReportToOption || argument == kSessionOption) {
            // Both take the next argument whatever it is, even one that starts with a dash.
            if (i + 1 == arguments.size()) throw UsageError(argument + " needs a value");
            (argument == kReportToOption ? options.reportTo : options.session) = arguments[++i];
        } else if (argument == "--timeout") {
            if (i + 1 == arguments.size()) throw UsageError("--timeout needs a value");
            const std::string& value = arguments[++i];
            // This is empty when value is not a whole number from 1 to kLongestLimitSeconds, so a
            // value like "0" or "3601" is refused with the message below.
            const auto seconds =
                palumo::text::WholeNumber<unsigned long>(value, 1, kLongestLimitSeconds);
            if (!seconds) {
                throw UsageError("--timeout takes a whole number of seconds from 1 to " +
                                 std::to_string(kLongestLimitSeconds) + ", not '" + value + "'");
            }
            options.limit = std::chrono::seconds(*seconds);
        } else if (argument.compare(0, 1, "-") == 0 || driverGiven) {
            throw UsageError("unknown argument '" + argument + "'");
        } else {
            options.driver = argument;
            driverGiven = true;
        }
    }
    // Only reached without --help or --version, which need no DRIVER.
    if (!driverGiven) throw UsageError("no DRIVER given");
    return options;
}
