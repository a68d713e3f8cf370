#include "interactive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "answering_channel.h"

namespace {

// What someone types, all of it already waiting on a pipe.
class TypedInput {
public:
    explicit TypedInput(const std::string& text) {
        EXPECT_EQ(pipe(ends_), 0);
        EXPECT_EQ(write(ends_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends_[1]);
    }
    ~TypedInput() { close(ends_[0]); }
    int fd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
};

TEST(Interactive, ConsoleCommandsStayLocalAndQuitEndsTheInput) {
    Plugin plugin;
    std::ostringstream out;
    Session session(
        plugin.client, [](palumo::server::RequestChannel) {}, out, std::chrono::milliseconds(5000),
        1);
    const TypedInput typed(":help\nHello|\n:frobnicate\nhelp\n:quit\nNever|\n");
    RunInteractive(session, typed.fd(), out);

    // "help" without the prefix is a command text like any other; nothing after :quit runs.
    EXPECT_EQ(plugin.channel->sent, (std::vector<std::string>{"Hello|", "help"}));
    const std::string shown = out.str();
    EXPECT_NE(shown.find(std::string(kPrompt) + "Type a command text"), std::string::npos);
    EXPECT_NE(shown.find("no console command ':frobnicate'"), std::string::npos);
    EXPECT_NE(shown.find(std::string(kPrompt) + "> Hello|"), std::string::npos);
}

}  // namespace
