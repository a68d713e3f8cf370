/*
 * Times batches of requests through two callbacks, one for the plug-in and one for the floor, and
 * keeps microseconds per request for each kind. RunRounds runs both callbacks once per kind in
 * every round, switching which goes first each round, and collects the figures per kind. Ratios
 * then pairs the two series round by round for the statistics.
 */
#include "bench_rounds.h"

#include <chrono>

namespace {

double MicrosecondsPerRequest(const Batch& run, std::size_t kind, unsigned long count) {
    const auto start = std::chrono::steady_clock::now();
    run(kind, count);
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    // Divides by count, which the parsed options keep at 1 or more.
    return elapsed.count() / static_cast<double>(count);
}

}  // namespace

std::vector<double> RoundFigures::Ratios() const {
    std::vector<double> ratios;
    // RunRounds adds one figure to each series per round, so both have the same length; a shorter
    // one would end the pairing.
    for (std::size_t round = 0; round < plugin.size() && round < floor.size(); ++round) {
        ratios.push_back(plugin[round] / floor[round]);
    }
    return ratios;
}

std::vector<RoundFigures> RunRounds(std::size_t kinds, unsigned long rounds, unsigned long batch,
                                    const Batch& plugin, const Batch& floor) {
    std::vector<RoundFigures> figures(kinds);
    for (unsigned long round = 0; round < rounds; ++round) {
        // Round 0 runs plug-in then floor, round 1 floor then plug-in, and so on.
        const bool pluginFirst = round % 2 == 0;
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            RoundFigures& kindFigures = figures[kind];
            if (pluginFirst) {
                kindFigures.plugin.push_back(MicrosecondsPerRequest(plugin, kind, batch));
            }
            kindFigures.floor.push_back(MicrosecondsPerRequest(floor, kind, batch));
            if (!pluginFirst) {
                kindFigures.plugin.push_back(MicrosecondsPerRequest(plugin, kind, batch));
            }
        }
    }
    return figures;
}
