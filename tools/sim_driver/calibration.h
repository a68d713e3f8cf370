// The calibration on the white and the black tile: which steps of the current calibration are
// done, and what that means for measuring.
#pragma once

#include <array>
#include <string>

namespace sim {

// The numbers GetCalStatus reports.
enum class CalibrationStatus {
    kNotCalibrated = 0,
    // Some steps of a new calibration are done, not all; measuring is not possible.
    kInProgress = 1,
    kCalibrated = 2,
};

class Calibration {
public:
    // The step names in the order the instrument asks for them, "|" between them.
    static std::string StepList();

    // Completes the named step. On a calibrated instrument this starts a new calibration, so the
    // old one no longer counts. False for a name that is no step.
    bool CompleteStep(const std::string& step);
    void CompleteAllSteps();
    // Drops the steps of a calibration in progress; false when none is in progress.
    bool Abort();
    // As after switching the instrument on: no step done.
    void Forget();

    CalibrationStatus Status() const;
    // The share of steps done in the current calibration, 0 to 100.
    int ProgressPercent() const;
    // The first step the current calibration still lacks; "" when calibrated.
    std::string NextStep() const;

private:
    int StepsDone() const;

    // In the order instruments usually ask for the tiles; the simulation takes either order.
    static constexpr std::array<const char*, 2> kSteps{"white", "black"};
    std::array<bool, kSteps.size()> done_{};
};

}  // namespace sim
