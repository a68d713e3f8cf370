/*
 * Keeps one done flag per step in done_ and derives the status, progress and next step from how
 * many are set. Completing a step on a calibrated instrument clears all flags first, so the old
 * calibration stops counting.
 */
#include "calibration.h"

#include <cstddef>
#include <vector>

#include "bar_list.h"

namespace sim {

std::string Calibration::StepList() {
    return BarList(std::vector<std::string>(kSteps.begin(), kSteps.end()));
}

bool Calibration::CompleteStep(const std::string& step) {
    for (std::size_t index = 0; index < kSteps.size(); ++index) {
        if (step != kSteps[index]) continue;
        // Calibrated, then "white": both flags are cleared, white is set, and the status is in
        // progress.
        if (Status() == CalibrationStatus::kCalibrated) Forget();
        done_[index] = true;
        return true;
    }
    return false;
}

void Calibration::CompleteAllSteps() { done_.fill(true); }

bool Calibration::Abort() {
    // On a calibrated or uncalibrated instrument nothing changes and the result is false.
    if (Status() != CalibrationStatus::kInProgress) return false;
    Forget();
    return true;
}

void Calibration::Forget() { done_.fill(false); }

CalibrationStatus Calibration::Status() const {
    const int done = StepsDone();
    if (done == static_cast<int>(kSteps.size())) return CalibrationStatus::kCalibrated;
    return done == 0 ? CalibrationStatus::kNotCalibrated : CalibrationStatus::kInProgress;
}

int Calibration::ProgressPercent() const {
    // Integer division: one of the two steps done gives 50.
    return StepsDone() * 100 / static_cast<int>(kSteps.size());
}

std::string Calibration::NextStep() const {
    for (std::size_t index = 0; index < kSteps.size(); ++index) {
        if (!done_[index]) return kSteps[index];
    }
    return "";
}

int Calibration::StepsDone() const {
    int done = 0;
    for (bool stepDone : done_) done += stepDone ? 1 : 0;
    return done;
}

}  // namespace sim
