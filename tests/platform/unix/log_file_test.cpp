#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "log/log.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

// Long enough for three lines, short enough that a blocked open fails the test instead of hanging.
const unsigned kChildSeconds = 5;
const uid_t kAnotherUser = 54321;

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What another user planted, as far as the log could change it: type and mode, owner, links and
// the contents of a regular file.
std::string Planted(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "missing";
    return std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + " " +
           std::to_string(status.st_nlink) + " " + (S_ISREG(status.st_mode) ? Read(path) : "");
}

// Logs three lines in a child process and gives what it wrote to standard error, or a note when it
// did not end: the child reports afresh once per process, and an open that blocks ends there with
// the alarm instead of hanging the test.
std::string LogInChildProcess(const ScratchLog& log) {
    const std::string errors = log.Folder() + "/stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        alarm(kChildSeconds);
        dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        Log("first");
        LogBare("second");
        Log("third");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? Read(errors) : "the logging process did not end";
}

// The planted object (or the file it links to) takes no line and stays as it was, the logging
// process carries on, and its standard error says why, once.
void ExpectLogRefused(const ScratchLog& log, const std::string& reason,
                      const std::string& watched) {
    const std::string before = Planted(watched);
    EXPECT_EQ(LogInChildProcess(log),
              "PalumoClientDriver: no log written to " + log.Path() + ": " + reason + "\n");
    EXPECT_EQ(Planted(watched), before);
}

TEST(LogFile, IsPrivateToTheUser) {
    ScratchLog log;
    Log("line");
    struct stat status {};
    ASSERT_EQ(stat(log.Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(PlantedLog, AFifoNeitherHoldsUpTheProcessNorReceivesTheLog) {
    ScratchLog log;
    ASSERT_EQ(mkfifo(log.Path().c_str(), 0666), 0);
    ExpectLogRefused(log, "it is not a regular file", log.Path());

    const int reader = open(log.Path().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ExpectLogRefused(log, "it is not a regular file", log.Path());
    char received[64];
    EXPECT_LE(read(reader, received, sizeof received), 0);
    close(reader);
}

TEST(PlantedLog, AnotherUsersFileIsLeftAsItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    ScratchLog log;
    std::ofstream(log.Path()) << "theirs\n";
    ASSERT_EQ(chmod(log.Path().c_str(), 0666), 0);
    ASSERT_EQ(chown(log.Path().c_str(), kAnotherUser, kAnotherUser), 0);
    ExpectLogRefused(log, "it belongs to another user", log.Path());
}

TEST(PlantedLog, LinksToAnotherFileAreNeverWrittenThrough) {
    ScratchLog log;
    const std::string victim = log.Folder() + "/victim";
    std::ofstream(victim) << "precious\n";
    ASSERT_EQ(chmod(victim.c_str(), 0640), 0);

    ASSERT_EQ(link(victim.c_str(), log.Path().c_str()), 0);
    ExpectLogRefused(log, "it has other hard links", victim);

    ASSERT_EQ(unlink(log.Path().c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), log.Path().c_str()), 0);
    ExpectLogRefused(log, "it is a symbolic link", victim);
}

TEST(PlantedLog, ADirectoryIsLeftAsItIs) {
    ScratchLog log;
    ASSERT_EQ(mkdir(log.Path().c_str(), 0777), 0);
    ExpectLogRefused(log, "Is a directory", log.Path());
}

}  // namespace

}  // namespace palumo::plugin
