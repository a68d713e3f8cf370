// Measuring, reading angles, wavelengths and spectra, and the driver's sample store.
#include "command/conversions.h"
#include "command/instrument.h"
#include "palumo/protocol.h"

namespace palumo::plugin {

namespace {
// A whole spectrum is always read at these many wavelength indices, whatever the driver reports.
const int kSpectrumLength = 31;
}  // namespace

// Parameters are ignored; with no driver loaded WithDriver answers with the no-driver error
// instead of calling.
Result Instrument::Measure(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.Measure()); });
}

Result Instrument::IsDataReady(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.IsDataReady()); });
}

// A count reported by the driver, written as decimal text.
Result Instrument::GetAngles(const std::string&, const Parameters&) {
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetAngles())); });
}

Result Instrument::GetWavelengths(const std::string&, const Parameters&) {
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetWavelengths())); });
}

// The parameter count is checked before the driver: with neither a parameter nor a driver, the
// answer is "Missing parameter".
Result Instrument::GetAngleValue(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    const int index = ToInt(parameters[0]);
    // The lambda captures index by reference and runs only inside WithDriver, while index is still
    // alive.
    return WithDriver([&] { return TextResult(spectro_.GetAngleValue(index)); });
}

// Same order as GetAngleValue, but the driver's answer is a number written with IntToText.
Result Instrument::GetWavelengthValue(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    const int index = ToInt(parameters[0]);
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetWavelengthValue(index))); });
}

Result Instrument::GetSpectralData(const std::string&, const Parameters& parameters) {
    // Both indices are needed: the first is the angle, the second the wavelength index.
    if (parameters.size() < 2) return MissingParameter();
    const int angle = ToInt(parameters[0]);
    const int wavelength = ToInt(parameters[1]);
    return WithDriver(
        [&] { return Result(true, FloatToText(spectro_.GetSpectralData(angle, wavelength))); });
}

Result Instrument::GetSpectralDataAll(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    const int angle = ToInt(parameters[0]);
    // Always 31 reads, whatever GetWavelengths reports. For angle 2 it reads (2, 0) to (2, 30) and
    // joins the 31 values with 30 separators, one before each value but the first.
    return WithDriver([&] {
        std::string values;
        for (int wavelength = 0; wavelength < kSpectrumLength; ++wavelength) {
            if (wavelength > 0) values += PALUMO_SPECTRUM_SEPARATOR;
            // Each value goes through ShortFloatToText, not the FloatToText of a single reading.
            values += ShortFloatToText(spectro_.GetSpectralData(angle, wavelength));
        }
        return Result(true, values);
    });
}

Result Instrument::ClearSamples(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.ClearSamples()); });
}

Result Instrument::GetSampleCount(const std::string&, const Parameters&) {
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetSampleCount())); });
}

// The index parsed here selects the sample that later driver calls work on.
Result Instrument::SetCurrentSample(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    const int index = ToInt(parameters[0]);
    return WithDriver([&] { return BoolResult(spectro_.SetCurrentSample(index)); });
}

// Two parameters are required, and both are passed to the driver in the order given.
Result Instrument::GetSampleData(const std::string&, const Parameters& parameters) {
    if (parameters.size() < 2) return MissingParameter();
    const int first = ToInt(parameters[0]);
    const int second = ToInt(parameters[1]);
    return WithDriver(
        [&] { return Result(true, FloatToText(spectro_.GetSampleData(first, second))); });
}

}  // namespace palumo::plugin
