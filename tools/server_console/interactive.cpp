#include "interactive.h"

#include <ostream>

#include "line_reader.h"
#include "script_error.h"

namespace {

// How long the connection is serviced before the input is looked at again.
constexpr std::chrono::milliseconds InputLatency(50);

}  // namespace

void RunInteractive(Session& session, int inputFd, std::ostream& out) {
    out << "Type script lines, for example: Hello| => OK|Hello   (end with Ctrl+D)" << std::endl;
    LineReader reader(inputFd);
    while (!reader.atEnd()) {
        const auto line = reader.Next(std::chrono::milliseconds(0));
        if (!line) {
            session.Listen(InputLatency);
            continue;
        }
        try {
            // A reply that does not come ends a script, but here the next line may well work.
            if (const auto step = ParseLine(*line)) session.Run(*step);
        } catch (const ScriptError& error) {
            out << "  not run: " << error.what() << std::endl;
        }
    }
}
