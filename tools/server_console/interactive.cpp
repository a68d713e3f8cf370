/*
 * Runs a terminal session. The line reader is polled without waiting, and while no full line is
 * ready the session listens to the connection briefly, so late replies show between typed lines.
 * Each line goes first to the console's own ':' commands; otherwise it is parsed as a script line
 * and run. Parse errors are printed and the loop goes on, and the prompt is written again after
 * every line.
 */
#include "interactive.h"

#include <ostream>
#include <string>

#include "line_reader.h"
#include "script_error.h"

namespace {

// How long the connection is listened to before the input is looked at again.
constexpr std::chrono::milliseconds InputLatency(50);

constexpr char kLocalPrefix = ':';

const char kLocalHelp[] =
    "Type a command text to send it, for example:\n"
    "  Hello|                     send and show the reply\n"
    "  Hello| => OK|Hello         ... and check it (=^ starts with, =~ regular expression)\n"
    "  !timeout 250 | !channel data | !repeat 5    settings for the lines that follow\n"
    "The console's own commands:\n"
    "  :help                      this text\n"
    "  :quit                      end (as Ctrl+D does)\n";

enum class Local { NotLocal, Handled, Quit };

Local RunLocal(const std::string& line, std::ostream& out) {
    if (line.empty() || line[0] != kLocalPrefix) return Local::NotLocal;
    // The count passed to substr is the index of the last non-blank, which, past the one-character
    // prefix, keeps exactly the command: ":quit  " gives "quit". A lone ":" gives an empty
    // command.
    const std::string command = line.substr(1, line.find_last_not_of(" \t\r"));
    if (command == "quit") return Local::Quit;
    if (command == "help") {
        out << kLocalHelp;
    } else {
        out << "  not run: no console command '" << line << "' (:help lists them)" << std::endl;
    }
    return Local::Handled;
}

}  // namespace

void RunInteractive(Session& session, int inputFd, std::ostream& out) {
    out << "Type command texts, for example: Hello| => OK|Hello   (:help for more, :quit or "
           "Ctrl+D to end)"
        << std::endl;
    LineReader reader(inputFd);
    out << kPrompt << std::flush;
    while (!reader.atEnd()) {
        const auto line = reader.Next(std::chrono::milliseconds(0));
        if (!line) {
            session.Listen(InputLatency);
            continue;
        }
        const Local local = RunLocal(*line, out);
        if (local == Local::Quit) return;
        if (local == Local::NotLocal) {
            try {
                if (const auto step = ParseLine(*line)) session.Run(*step);
            } catch (const ScriptError& error) {
                out << "  not run: " << error.what() << std::endl;
            }
        }
        out << kPrompt << std::flush;
    }
}
