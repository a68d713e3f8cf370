#include <gtest/gtest.h>

#include <filesystem>

#include "log/log.h"
#include "log/log_file.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const char kContinued[] = "Log continued from PalumoClientDriver.log.1";
const std::size_t kStampLength = sizeof "08.12.2026 - 15:17:29  " - 1;
const char kEmptied[] =
    "Log emptied at its size limit: it could not be moved to PalumoClientDriver.log.1";

class LogRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first line after loading empties the file: behind us before the file is grown.
        Log("first");
    }

    // The log as large as size, as if lines had filled it.
    void GrowLogTo(std::uint64_t size) { fs::resize_file(log.Path(), size); }

    // Lines of the log once it began again (a grown log is not worth printing when it did not).
    Lines LinesBegunAgain() const {
        EXPECT_LT(fs::file_size(log.Path()), kLogSizeLimit) << "the log did not begin again";
        return fs::file_size(log.Path()) < kLogSizeLimit ? log.Lines() : Lines{};
    }

    fs::path Older() const { return fs::path(log.Folder()) / "PalumoClientDriver.log.1"; }

    ScratchLog log;
};

TEST_F(LogRotationTest, AtTheSizeLimitTheLogMovesToItsOlderGenerationAndBeginsAgain) {
    GrowLogTo(kLogSizeLimit - 1);
    Log("below the limit");
    EXPECT_FALSE(fs::exists(Older()));

    Log("past the limit");
    const std::string lastOlderLine = std::string("below the limit") + kLineEnd;
    EXPECT_EQ(fs::file_size(Older()), kLogSizeLimit - 1 + kStampLength + lastOlderLine.size());
    EXPECT_EQ(LinesBegunAgain(), (Lines{kContinued, "past the limit"}));

    // The next time the older generation is replaced.
    GrowLogTo(kLogSizeLimit);
    Log("again");
    EXPECT_EQ(fs::file_size(Older()), kLogSizeLimit);
    EXPECT_EQ(LinesBegunAgain(), (Lines{kContinued, "again"}));
}

TEST_F(LogRotationTest, WhenTheOlderGenerationCannotBeReplacedTheLogIsEmptiedInstead) {
    fs::create_directories(Older() / "kept");
    GrowLogTo(kLogSizeLimit);
    LogBare("next");
    EXPECT_EQ(LinesBegunAgain(), (Lines{kEmptied, "next"}));
    EXPECT_TRUE(fs::is_directory(Older() / "kept"));
}

}  // namespace

}  // namespace palumo::plugin
