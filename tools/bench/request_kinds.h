// The requests the bench sends, and the session on the simulated instrument they need first.
#pragma once

#include <string>
#include <vector>

struct Request {
    std::string label;  // how the tables name it
    std::string text;
    std::string expectedReplyStart;  // a reply that starts otherwise means the run is not valid
};

// Loads sim and takes a measurement, so that the spectral requests read real data.
const std::vector<Request>& InstrumentPreparation();

// The kinds the bench times, each against its floor.
const std::vector<Request>& TimedRequests();
