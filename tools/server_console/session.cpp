#include "session.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "text_escapes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Longer replies are cut short in print: nobody reads forty kilobytes on a console.
constexpr std::size_t LongestShownReply = 300;

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string Format(Milliseconds time) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << time.count() << " ms";
    return text.str();
}

}  // namespace

Session::Session(Transport& transport, std::ostream& out, std::chrono::milliseconds timeout,
                 unsigned long repeat, std::ostream* replies)
    : transport_(transport), out_(out), replies_(replies), timeout_(timeout), repeat_(repeat) {}

bool Session::Run(const Step& step) {
    return std::visit(Overloaded{
                          [this](const SendRequest& request) { return Request(request); },
                          [this](const SetTimeout& set) {
                              timeout_ = set.timeout;
                              return true;
                          },
                          [this](const SetChannel& set) {
                              channel_ = set.channel;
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
    while (const auto message = transport_.Receive(std::max(
               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
               std::chrono::milliseconds(0)))) {
        Print(*message, "");
        Fail("a message nobody asked for");
    }
}

bool Session::Request(const SendRequest& request) {
    // Anything still arriving belongs to no request; it must not pass for this one's reply.
    Listen(std::chrono::milliseconds(0));
    ++requests_;
    out_ << "> " << request.written;
    if (channel_ != Channel::Command) out_ << "  [on " << ChannelName(channel_) << "]";
    if (repeat_ > 1) out_ << "  (" << repeat_ << " times)";
    out_ << std::endl;

    std::vector<Milliseconds> roundTrips;
    for (unsigned long round = 1; round <= repeat_; ++round) {
        const auto start = Clock::now();
        transport_.Send(channel_, request.text);
        const auto reply = transport_.Receive(timeout_);
        const Milliseconds roundTrip = Clock::now() - start;
        if (!reply) {
            Fail("no reply within " + std::to_string(timeout_.count()) + " ms");
            return false;
        }
        if (replies_) *replies_ << EncodeEscapes(reply->text, Runs::Kept) << std::endl;
        if (!Check(request, *reply, roundTrip, round)) return true;
        roundTrips.push_back(roundTrip);
    }
    if (repeat_ > 1) out_ << "  " << Summarize(roundTrips) << std::endl;
    return true;
}

bool Session::Check(const SendRequest& request, const ChannelMessage& reply, Milliseconds roundTrip,
                    unsigned long round) {
    const bool onDataChannel = reply.channel == Channel::Data;
    const bool asExpected = onDataChannel && request.expectation.Matches(reply.text);
    // A series prints only what went wrong: two hundred identical lines would hide it.
    if (repeat_ == 1 || !asExpected) Print(reply, Format(roundTrip));
    if (asExpected) return true;
    std::string why = onDataChannel
                          ? "expected " + request.expectation.Describe()
                          : std::string("the reply came on ") + ChannelName(reply.channel) +
                                ", not on " + ChannelName(Channel::Data);
    if (repeat_ > 1)
        why += " (round trip " + std::to_string(round) + " of " + std::to_string(repeat_) + ")";
    Fail(why);
    return false;
}

void Session::Print(const ChannelMessage& message, const std::string& note) {
    out_ << "< ";
    if (message.channel != Channel::Data) out_ << "[on " << ChannelName(message.channel) << "] ";
    const std::string shown = EncodeEscapes(message.text);
    if (shown.size() <= LongestShownReply) {
        out_ << shown;
    } else {
        out_ << shown.substr(0, LongestShownReply) << "... (" << message.text.size() << " bytes)";
    }
    if (!note.empty()) out_ << "  (" << note << ")";
    out_ << std::endl;
}

void Session::Fail(const std::string& why) {
    ++problems_;
    out_ << "  FAILED: " << why << std::endl;
}
