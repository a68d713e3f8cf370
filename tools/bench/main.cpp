// palumo-bench: times the plug-in's requests against the floor of its log, and watches the
// process's peak memory over a long run.
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench_options.h"
#include "bench_rounds.h"
#include "bench_system.h"
#include "floor_requests.h"
#include "log/log_file.h"
#include "log_floor.h"
#include "log_lines.h"
#include "palumo_version.h"
#include "plugin_library.h"
#include "plugin_requests.h"
#include "program_folder.h"
#include "report.h"
#include "request_kinds.h"
#include "scratch_folder.h"

namespace {

// Exit status when the bench fails after its options were read. A usage error keeps 2, so scripts
// can tell the two apart.
const int kExitFailed = 1;
const int kExitUsage = 2;

// Puts the whole setting ahead of the figures, so that a saved output shows which machine, plug-in
// and run shape they come from.
void PrintSetting(const std::string& commandLine, const BenchOptions& options,
                  const ScratchFolder& scratch) {
    const std::string processor = ProcessorName();
    std::cout << "command: " << commandLine << '\n'
              << "machine: " << (processor.empty() ? "unknown processor" : processor) << ", "
              << std::thread::hardware_concurrency() << " cores\n"
              << "plug-in: " << options.pluginPath << '\n'
              << "run: " << options.rounds << " rounds of a batch of " << options.batch
              << " plug-in requests and a batch of " << options.batch
              << " floor requests per kind, then " << options.requests
              << " requests of the kinds in turn\n"
              << "floor: " << kFloorSteps << '\n'
              << "log folder: " << scratch.Path().string() << " (removed at the end)\n\n";
}

// The plug-in and the floor, kind by kind, over the rounds.
std::vector<KindResult> TimeAgainstFloor(const BenchOptions& options, PluginRequests& requests,
                                         const std::string& logPath) {
    // For each kind, one checked request records the lengths of the lines it appends to the log.
    // Check throws on a wrong reply, so timing never starts on a plug-in that answers wrongly.
    const std::vector<Request>& kinds = TimedRequests();
    std::vector<KindResult> results;
    std::vector<std::vector<std::size_t>> lines;
    for (const Request& kind : kinds) {
        lines.push_back(LinesAddedBy(logPath, [&] { requests.Check(kind); }));
        results.push_back({kind.label, lines.back(), {}});
    }
    // lines is indexed like kinds, so floor.Run(kind) writes just the lines that kind's request
    // logged. The vector is moved and not used after this.
    const FloorRequests floor(std::move(lines));
    // The plug-in loop calls Send, not Check, so no reply comparison is timed along with the
    // plug-in's work.
    const std::vector<RoundFigures> figures = RunRounds(
        kinds.size(), options.rounds, options.batch,
        [&](std::size_t kind, unsigned long count) {
            for (unsigned long i = 0; i < count; ++i) requests.Send(kinds[kind].text);
        },
        [&](std::size_t kind, unsigned long count) {
            for (unsigned long i = 0; i < count; ++i) floor.Run(kind);
        });
    // figures is read by the same kind index as results, which was filled in the order of kinds
    // above.
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) results[kind].figures = figures[kind];
    return results;
}

// The kinds in turn, watching the peak memory.
MemoryRun RunForMemory(unsigned long count, PluginRequests& requests) {
    const std::vector<Request>& kinds = TimedRequests();
    // The peak is read before the loop. Seconds and the later peak start at 0 and are filled in
    // after it.
    MemoryRun run{count, PeakMemoryKiB(), 0, 0};
    const auto start = std::chrono::steady_clock::now();
    // The kinds are sent in turn. With the 5 timed kinds, request i is kind i % 5, so 12 requests
    // send kinds 0 to 4 twice, then 0 and 1.
    for (unsigned long i = 0; i < count; ++i) requests.Send(kinds[i % kinds.size()].text);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The peak is a high-water mark, so a rise over the reading before the loop is memory taken
    // during the run.
    run.peakAfterKiB = PeakMemoryKiB();
    return run;
}

void Bench(const BenchOptions& options, const ScratchFolder& scratch) {
    // requests keeps the library's SimulationExecute. plugin is declared first, so it outlives
    // requests.
    const PluginLibrary plugin(options.pluginPath);
    PluginRequests requests(plugin);
    // The simulated instrument is prepared once, ahead of any timing, so the spectral requests
    // read measured data. Each reply is checked, and a wrong one throws.
    for (const Request& request : InstrumentPreparation()) requests.Check(request);
    // The log path is the plug-in's log file name inside the scratch folder, where SetTempFolder
    // sent the log.
    PrintTable(std::cout,
               TimeAgainstFloor(options, requests,
                                (scratch.Path() / palumo::plugin::kLogFileName).string()));
    // The flush shows the table before the long memory run starts.
    std::cout << '\n' << std::flush;
    PrintMemory(std::cout, RunForMemory(options.requests, requests));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    BenchOptions options;
    try {
        // ParseBenchOptions throws UsageError. The message and the usage text go to stderr, and
        // the exit status is 2.
        options = ParseBenchOptions(arguments, DefaultPluginPath());
    } catch (const UsageError& error) {
        std::cerr << "palumo-bench: " << error.what() << "\n\n" << kBenchUsage;
        return kExitUsage;
    }
    if (options.help) {
        std::cout << kBenchUsage << std::flush;
        return 0;
    }
    if (options.version) {
        std::cout << "palumo-bench " << PALUMO_VERSION << std::endl;
        return 0;
    }
    try {
        // The folder is made inside the try, so a failure to create it exits with 1. Its
        // destructor removes the folder on return and on a thrown error alike.
        const ScratchFolder scratch;
        // Before the plug-in is loaded: its log goes to the temporary folder from the start.
        SetTempFolder(scratch.Path().string());
        // The echoed command line is the arguments joined with single spaces, so any quoting is
        // not shown.
        std::string commandLine = argv[0];
        for (const std::string& argument : arguments) commandLine += ' ' + argument;
        PrintSetting(commandLine, options, scratch);
        Bench(options, scratch);
        std::cout << std::flush;
        return 0;
    } catch (const std::exception& error) {
        // Standard output is flushed first, so the error line follows everything already printed.
        std::cout << std::flush;
        std::cerr << "palumo-bench: " << error.what() << '\n';
        return kExitFailed;
    }
}
