#include "request_kinds.h"

#include <cstddef>

#include "palumo/protocol.h"

namespace {

// A long request as a server may send one: near the 64 KiB the plug-in takes.
const std::size_t kLongRequestBytes = 60 * 1024;
static_assert(kLongRequestBytes <= PALUMO_REQUEST_LIMIT);

// A request that the tables name by its own text.
Request Plain(const char* text, const char* expectedReplyStart) {
    return {text, text, expectedReplyStart};
}

Request LongRequest() {
    const std::string start = "SetOption|Label|";
    const std::string end = "|";
    const std::string label(kLongRequestBytes - start.size() - end.size(), 'a');
    return {"SetOption|Label|<60 KiB>|", start + label + end, "OK|true"};
}

}  // namespace

const std::vector<Request>& InstrumentPreparation() {
    static const std::vector<Request> requests = {
        Plain("Init|sim|", "OK"),         Plain("Connect|", "OK|true"),
        Plain("Calibrate|", "OK|true"),   Plain("Measure|", "OK|true"),
        Plain("IsDataReady|", "OK|true"),
    };
    return requests;
}

const std::vector<Request>& TimedRequests() {
    static const std::vector<Request> requests = {
        Plain("Hello|x|", "OK|Hello"),
        Plain("NoSuchCommand|", "ERROR|"),
        Plain("GetSpectralData|0|5|", "OK|"),
        Plain("GetSpectralDataAll|0|", "OK|"),
        LongRequest(),
    };
    return requests;
}
