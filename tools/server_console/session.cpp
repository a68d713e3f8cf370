/*
 * Carries out script steps through the library's Client. Run dispatches on the Step variant:
 * settings update timeout_, repeat_ and channel_, and a channel setting is also passed on to
 * switchChannel_. A request goes through Request, which first drains stray messages with Listen,
 * prints the request, then exchanges it repeat_ times, writing each reply to replies_ and checking
 * it. Print and Fail do all the reporting, and Fail counts problems_. A timeout lets the script go
 * on; a ProtocolError stops it.
 */
#include "session.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "text_escapes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Longer replies are cut short in print: nobody reads forty kilobytes on a console.
constexpr std::size_t LongestShownReply = 300;

// Lets std::visit take one lambda per Step alternative.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Prints the time with three digits after the decimal point and an " ms" suffix.
std::string Format(Milliseconds time) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << time.count() << " ms";
    return text.str();
}

}  // namespace

Session::Session(palumo::server::Client& client, ChannelSwitch switchChannel, std::ostream& out,
                 std::chrono::milliseconds timeout, unsigned long repeat, std::ostream* replies)
    : client_(client),
      switchChannel_(std::move(switchChannel)),
      out_(out),
      replies_(replies),
      timeout_(timeout),
      repeat_(repeat) {}

bool Session::Run(const Step& step) {
    return std::visit(Overloaded{
                          [this](const SendRequest& request) { return Request(request); },
                          [this](const SetTimeout& set) {
                              timeout_ = set.timeout;
                              return true;
                          },
                          [this](const SetChannel& set) {
                              channel_ = set.channel;
                              // channel_ only labels what is printed; the switch itself happens in
                              // the client through this callback.
                              switchChannel_(set.channel);
                              return true;
                          },
                          [this](const SetRepeat& set) {
                              repeat_ = set.count;
                              return true;
                          },
                      },
                      step);
}

void Session::Listen(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    for (;;) {
        // While a request that timed out is unanswered, what comes is its late reply.
        const bool late = client_.Unanswered() > 0;
        const auto message = client_.Unasked(
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds(0)));
        // Returns at the first wait that brings nothing. A message that arrives while no request
        // is unanswered is printed and counted as a problem.
        if (!message) return;
        if (late) {
            Print(*message, "late, for a request given up on");
            continue;
        }
        Print(*message, "");
        Fail("a message nobody asked for");
    }
}

bool Session::Request(const SendRequest& request) {
    // Anything still arriving belongs to no request; it must not pass for this one's reply.
    Listen(std::chrono::milliseconds(0));
    ++requests_;
    out_ << "> " << request.written;
    if (channel_ != RequestChannel::Command) out_ << "  [on " << NameOf(channel_) << "]";
    if (repeat_ > 1) out_ << "  (" << repeat_ << " times)";
    out_ << std::endl;

    std::vector<Milliseconds> roundTrips;
    for (unsigned long round = 1; round <= repeat_; ++round) {
        const auto start = Clock::now();
        std::string reply;
        try {
            // After a Timeout the remaining rounds are skipped but the script continues; a
            // ProtocolError returns false and ends it.
            reply = client_.Exchange(request.text, timeout_);
        } catch (const palumo::server::Timeout& timeout) {
            // The client gets back in step before the next request, so the script goes on.
            Fail(timeout.what());
            return true;
        } catch (const palumo::server::ProtocolError& error) {
            Fail(error.what());
            return false;
        }
        // Measured only around the exchange, so printing and checking are not counted in the round
        // trip.
        const Milliseconds roundTrip = Clock::now() - start;
        // Written before the check, so replies that fail their expectation are recorded too.
        if (replies_) *replies_ << EncodeEscapes(reply, Runs::Kept) << std::endl;
        // A failed check ends the series, so no summary is printed for it.
        if (!Check(request, reply, roundTrip, round)) return true;
        roundTrips.push_back(roundTrip);
    }
    // Reached only when every round passed.
    if (repeat_ > 1) out_ << "  " << Summarize(roundTrips) << std::endl;
    return true;
}

bool Session::Check(const SendRequest& request, const std::string& reply, Milliseconds roundTrip,
                    unsigned long round) {
    const bool asExpected = request.expectation.Matches(reply);
    // A series prints only what went wrong: two hundred identical lines would hide it.
    if (repeat_ == 1 || !asExpected) Print(reply, Format(roundTrip));
    if (asExpected) return true;
    std::string why = "expected " + request.expectation.Describe();
    // A failure in round 3 of 10 gets "(round trip 3 of 10)" added.
    if (repeat_ > 1)
        why += " (round trip " + std::to_string(round) + " of " + std::to_string(repeat_) + ")";
    Fail(why);
    return false;
}

void Session::Print(const std::string& message, const std::string& note) {
    out_ << "< ";
    const std::string shown = EncodeEscapes(message);
    // The cut is made on the escaped text, but the count is of the raw bytes: a 40000-byte reply
    // shows its first 300 escaped characters, then "... (40000 bytes)".
    if (shown.size() <= LongestShownReply) {
        out_ << shown;
    } else {
        out_ << shown.substr(0, LongestShownReply) << "... (" << message.size() << " bytes)";
    }
    if (!note.empty()) out_ << "  (" << note << ")";
    out_ << std::endl;
}

void Session::Fail(const std::string& why) {
    ++problems_;
    out_ << "  FAILED: " << why << std::endl;
}
