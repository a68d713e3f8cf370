// Running the instrument's calibration; its steps and numbers are the driver's own.
#include "command/conversions.h"
#include "command/instrument.h"

namespace palumo::plugin {

Result Instrument::Calibrate(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.Calibrate()); });
}

Result Instrument::GetCalStatus(const std::string&, const Parameters&) {
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetCalStatus())); });
}

Result Instrument::GetCalSteps(const std::string&, const Parameters&) {
    return WithDriver([&] { return TextResult(spectro_.GetCalSteps()); });
}

// The driver's GetCalMode takes nothing, so a parameter is not required (one given is ignored).
Result Instrument::GetCalMode(const std::string&, const Parameters&) {
    return WithDriver([&] { return TextResult(spectro_.GetCalMode()); });
}

Result Instrument::CalibrateStep(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    return WithDriver([&] { return BoolResult(spectro_.CalibrateStep(parameters[0].c_str())); });
}

Result Instrument::GetCalProgress(const std::string&, const Parameters&) {
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetCalProgress())); });
}

Result Instrument::AbortCalibration(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.AbortCalibration()); });
}

}  // namespace palumo::plugin
