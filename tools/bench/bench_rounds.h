// The timed part of the bench: batches of plug-in requests and of floor iterations, interleaved.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Runs count requests of the kind with the given index, on the plug-in or on the floor.
using Batch = std::function<void(std::size_t kind, unsigned long count)>;

// The microseconds per request of one kind, round by round.
struct RoundFigures {
    std::vector<double> plugin;
    std::vector<double> floor;

    // Plug-in over floor, round by round.
    std::vector<double> Ratios() const;
};

// In each round, for each kind, one batch of the plug-in and one of the floor; which of the two
// goes first alternates from round to round, so that neither always finds the file system as the
// other left it. The result has one entry per kind.
std::vector<RoundFigures> RunRounds(std::size_t kinds, unsigned long rounds, unsigned long batch,
                                    const Batch& plugin, const Batch& floor);
