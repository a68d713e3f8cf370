/*
 * Checks that LineReader, reading from a pipe's read end, hands out only complete lines. A partial
 * line is held until its newline arrives or the writer closes, and after that atEnd reports true.
 */
#include "line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class LineReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds), 0); }
    void TearDown() override {
        close(fds[0]);
        // The write end may already be closed by CloseInput, which marks it -1.
        if (fds[1] >= 0) close(fds[1]);
    }
    void Write(const std::string& text) {
        ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        close(fds[1]);
        fds[1] = -1;
    }

    int fds[2] = {-1, -1};
    // A zero wait makes Next poll without blocking.
    std::chrono::milliseconds noWait{0};
};

TEST_F(LineReaderTest, GivesWholeLinesOnlyAndTheLastOneAtTheEnd) {
    LineReader reader(fds[0]);
    EXPECT_FALSE(reader.Next(noWait));
    Write("Hel");
    // "Hel" has no newline yet, so no line is given.
    EXPECT_FALSE(reader.Next(noWait));
    Write("lo|\nSecond|\nThi");
    // One write can complete one line, hold a second whole one and start a third; the first two
    // come out in order.
    EXPECT_EQ(reader.Next(noWait), "Hello|");
    EXPECT_EQ(reader.Next(noWait), "Second|");
    EXPECT_FALSE(reader.Next(noWait));
    EXPECT_FALSE(reader.atEnd());
    Write("rd|");
    CloseInput();
    // After the writer closes, the first poll still gives nothing and the next one gives the
    // unterminated "Third|"; after that the reader is at its end and yields no more lines.
    EXPECT_FALSE(reader.Next(noWait));
    EXPECT_EQ(reader.Next(noWait), "Third|");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.Next(noWait));
}

}  // namespace
