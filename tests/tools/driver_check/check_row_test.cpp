/*
 * Checks RowCheck, which gathers the calls behind one report row into a single CheckRow. It keeps
 * the slowest timed call as the row's time, and it fails the row for a call over the limit or for
 * a reported failure. It keeps the first failure's text and counts the rest, and a failure
 * outweighs a skip. Also checks MillisecondsText, which formats microseconds as milliseconds.
 */
#include "check_row.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

// A call taking exactly the limit (1000000 µs against 1 s) still passes; one microsecond more
// fails.
TEST(RowCheck, TheSlowestCallIsTheRowsTimeAndOneOverTheLimitFails) {
    RowCheck row("GetSpectralData(0, 0..30)");
    row.Timed("GetSpectralData(0, 0)", microseconds(120), seconds(1));
    row.Timed("GetSpectralData(0, 1)", microseconds(1000000), seconds(1));
    EXPECT_EQ(row.Row().microseconds, 1000000);
    EXPECT_EQ(row.Row().verdict, Verdict::kOk);

    row.Timed("GetSpectralData(0, 2)", microseconds(1000001), seconds(1));
    row.Timed("GetSpectralData(0, 3)", microseconds(7), seconds(1));
    const CheckRow slow = row.Row();
    EXPECT_EQ(slow.microseconds, 1000001);
    EXPECT_EQ(slow.verdict, Verdict::kFail);
    // 1000001 µs is shown as 1000.001 ms. The later, faster call (7 µs) does not replace the
    // slowest time.
    EXPECT_EQ(slow.reason, "GetSpectralData(0, 2) took 1000.001 ms, more than the limit of 1 s");
}

TEST(RowCheck, TheFirstFailureIsTheReasonAndTheOthersAreCounted) {
    RowCheck row("GetWavelengthValue(0..30)");
    row.Show("400..-1");
    // Show sets only the result text; without a timed call the row has no time.
    EXPECT_FALSE(row.Row().microseconds.has_value());
    row.Fail("GetWavelengthValue(16) answered -1");
    row.Fail("GetWavelengthValue(17) answered -1");
    row.Fail("GetWavelengthValue(18) answered -1");
    const CheckRow failed = row.Row();
    EXPECT_EQ(failed.call, "GetWavelengthValue(0..30)");
    EXPECT_EQ(failed.result, "400..-1");
    EXPECT_EQ(failed.verdict, Verdict::kFail);
    // Three failures give the first one's text plus "(and 2 more)", and the row keeps the call
    // name it was made with.
    EXPECT_EQ(failed.reason, "GetWavelengthValue(16) answered -1 (and 2 more)");
}

// The verdict first reads skipped, then fail once Fail is called after Skip.
TEST(RowCheck, AFailureOutweighsASkip) {
    RowCheck row("Execute(command)");
    row.Skip("not called");
    EXPECT_EQ(row.Row().verdict, Verdict::kSkipped);
    row.Fail("broken");
    EXPECT_EQ(row.Row().verdict, Verdict::kFail);
}

TEST(MillisecondsText, ThreeDecimalsWithTheirZeros) {
    EXPECT_EQ(MillisecondsText(0), "0.000");
    EXPECT_EQ(MillisecondsText(7), "0.007");
    // 1002277 µs is 1002 ms and 277 µs, always written with three decimals, so 7 µs gives 0.007.
    EXPECT_EQ(MillisecondsText(1002277), "1002.277");
}

}  // namespace
