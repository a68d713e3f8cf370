#include "conformance_session.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "answer_checks.h"
#include "driver_text.h"
#include "palumo/protocol.h"
#include "text/split.h"

namespace {

// GetSpectralDataAll reads every spectrum at these many wavelength indices.
const int kSpectrumLength = 31;
// More angles than any multi-angle instrument has: a larger count is taken for garbage, and the
// session asks for no more angles than these.
const int kMostAngles = 32;
// More wavelengths than any spectrophotometer gives (1 nm steps from 380 to 780 nm are 401).
const int kMostWavelengths = 1000;
// GetCalProgress answers in per cent.
const int kWhole = 100;
// Windows language identifiers, which SetLanguage takes.
const unsigned short kGerman = 1031;
const unsigned short kEnglish = 1033;
// Names no driver knows; the setting's has a "|" inside, as the plug-in passes such names on.
const char kUnknownSetting[] = "no such|setting";
const char kUnknownStep[] = "no such step";
// A value with a "|" inside, for a round trip through SetOption and GetOption.
const char kBarValue[] = "palumo|check";

// The answer a question must have when an action before it succeeded, none when it failed.
std::optional<bool> ExpectedWhen(bool succeeded, bool answer) {
    return succeeded ? std::optional<bool>(answer) : std::nullopt;
}

// An index out of range and the call that passes it.
struct Probe {
    int index;
    std::string call;
};

// Indices past which a driver may read beyond its data without crashing, and the far ones that
// take an unchecked index out of the process's memory.
const int kNearProbes[] = {-1, kSpectrumLength - 1, kSpectrumLength};
const int kFarProbes[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

bool IsFarIndex(int index) {
    return std::find(std::begin(kFarProbes), std::end(kFarProbes), index) != std::end(kFarProbes);
}

// The indices every index parameter is tried with for a count of count: the first index past
// it, -1, 30, 31, and the smallest and largest int; those within the count are left out.
std::vector<int> IndicesOutside(int count) {
    std::vector<int> indices = {kNearProbes[0], count};
    for (const int index : kNearProbes) {
        if (index >= count && std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    }
    indices.insert(indices.end(), std::begin(kFarProbes), std::end(kFarProbes));
    return indices;
}

std::vector<Probe> ProbesAt(const char* function, const std::vector<int>& indices) {
    std::vector<Probe> probes;
    for (const int index : indices) probes.push_back({index, Call(function, index)});
    return probes;
}

// "0..4" for five indices, "0" for one.
std::string IndexRange(int count) { return count == 1 ? "0" : "0.." + Text(count - 1); }

class Session : private AnswerChecks {
public:
    Session(palumo::plugin::Spectro& driver, DriverCalls& calls) : AnswerChecks(driver, calls) {}

    void Run() {
        Connection();
        Identity();
        Geometry();
        Calibration();
        Measurement();
        Samples();
        Settings();
        Languages();
        Errors();
        Disconnection();
        NotCalled();
    }

private:
    void Connection() {
        connected_ = FlagRow("Connect()", Expect::kSuccess, [&] { return driver_.Connect(); });
        StateRow("IsConnected()", "Connect()", ExpectedWhen(connected_, true),
                 [&] { return driver_.IsConnected(); });
    }

    void Identity() {
        RowCheck row("GetSerialNum()");
        const std::string serial =
            TextAnswer(row, "GetSerialNum()", [&] { return driver_.GetSerialNum(); });
        if (serial.empty() && !row.Failed()) row.Fail("GetSerialNum() answered no serial number");
        calls_.Done(row);
    }

    void Geometry() {
        RowCheck anglesRow("GetAngles()");
        const int angles = Number(anglesRow, "GetAngles()", [&] { return driver_.GetAngles(); });
        if (angles < 1 || angles > kMostAngles) {
            anglesRow.Fail("GetAngles() answered " + Text(angles) + ", not a count from 1 to " +
                           Text(kMostAngles));
        }
        calls_.Done(anglesRow);
        angles_ = std::clamp(angles, 0, kMostAngles);
        outsideAngle_ = std::max(angles, 0);
        if (angles_ > 0) AngleNames();

        RowCheck wavelengthsRow("GetWavelengths()");
        const int wavelengths =
            Number(wavelengthsRow, "GetWavelengths()", [&] { return driver_.GetWavelengths(); });
        if (wavelengths < 1 || wavelengths > kMostWavelengths) {
            wavelengthsRow.Fail("GetWavelengths() answered " + Text(wavelengths) +
                                ", not a count from 1 to " + Text(kMostWavelengths));
        }
        calls_.Done(wavelengthsRow);
        wavelengths_ = std::clamp(wavelengths, 0, kMostWavelengths);
        outsideWavelength_ = std::max(wavelengths, 0);
        if (wavelengths_ > 0) Wavelengths();

        RefusedAt("GetAngleValue", outsideAngle_,
                  [&](int index) { return driver_.GetAngleValue(index); });
        const std::vector<int> outsideWavelengths = IndicesOutside(outsideWavelength_);
        FailureValue(ProbesAt("GetWavelengthValue", outsideWavelengths), [&](std::size_t i) {
            return driver_.GetWavelengthValue(outsideWavelengths[i]);
        });
    }

    void AngleNames() {
        RowCheck row(Call("GetAngleValue", IndexRange(angles_)));
        std::set<std::string> names;
        for (int angle = 0; angle < angles_; ++angle) {
            const std::string call = Call("GetAngleValue", angle);
            const std::string name =
                TextAnswer(row, call, [&] { return driver_.GetAngleValue(angle); });
            if (name.empty()) {
                row.Fail(call + " answered no name");
            } else if (!names.insert(name).second) {
                row.Fail(call + " answered " + Shown(name) + ", the name of another angle");
            }
        }
        calls_.Done(row);
    }

    // Whole nanometres in ascending order.
    void Wavelengths() {
        RowCheck row(Call("GetWavelengthValue", IndexRange(wavelengths_)));
        std::vector<int> wavelengths;
        for (int index = 0; index < wavelengths_; ++index) {
            const std::string call = Call("GetWavelengthValue", index);
            const int wavelength =
                calls_.Make(row, call, [&] { return driver_.GetWavelengthValue(index); });
            if (wavelength <= 0) {
                row.Fail(call + " answered " + Text(wavelength) + ", not a wavelength");
            } else if (!wavelengths.empty() && wavelength <= wavelengths.back()) {
                row.Fail(call + " answered " + Text(wavelength) +
                         ", not more than the wavelength before");
            }
            wavelengths.push_back(wavelength);
        }
        row.Show(Text(wavelengths.front()) + ".." + Text(wavelengths.back()));
        calls_.Done(row);
    }

    // One row for calls that must each fail with an index out of range; check(row, i) makes the
    // i-th of them, and a crash in it is told as a crash on its index. The indices far out get a
    // row of their own, so that what the near ones found is reported even when a far one crashes.
    template <typename Check>
    void OutsideRows(const std::vector<Probe>& probes, Check check) {
        for (const bool far : {false, true}) {
            std::vector<std::size_t> chosen;
            for (std::size_t i = 0; i < probes.size(); ++i) {
                if (IsFarIndex(probes[i].index) == far) chosen.push_back(i);
            }
            if (chosen.empty()) continue;
            std::string label = probes[chosen.front()].call;
            // "F(-1) (5)": the function's name written once.
            const std::string::size_type open = label.find('(');
            for (std::size_t i = 1; i < chosen.size(); ++i) {
                label += " " + probes[chosen[i]].call.substr(open);
            }
            RowCheck row(label);
            for (const std::size_t i : chosen) {
                const CrashMeaning meaning(calls_, "crashes on index " + Text(probes[i].index));
                check(row, i);
            }
            calls_.Done(row);
        }
    }

    // The calls of a function answering a text or a flag at indices out of range.
    template <typename DriverCall>
    void RefusedAt(const char* function, int count, DriverCall driverCall) {
        const std::vector<int> indices = IndicesOutside(count);
        const std::vector<Probe> probes = ProbesAt(function, indices);
        OutsideRows(probes, [&](RowCheck& row, std::size_t i) {
            Refuses(
                row, probes[i].call, [&] { return driverCall(indices[i]); }, indices[i]);
        });
    }

    // A function answering a number or a value fails with a value of the driver's choice: learnt
    // from the calls, which must all fail with a reason and that value. None when the first gives
    // no reason.
    template <typename DriverCall>
    auto FailureValue(const std::vector<Probe>& probes, DriverCall driverCall)
        -> std::optional<decltype(driverCall(0))> {
        using Answer = decltype(driverCall(0));
        std::optional<Answer> failure;
        OutsideRows(probes, [&](RowCheck& row, std::size_t i) {
            const std::string& call = probes[i].call;
            const std::optional<Answer> answer = Refuses(
                row, call, [&] { return driverCall(i); }, probes[i].index);
            if (i == 0) failure = answer;
            if (answer && failure && *answer != *failure) {
                row.Fail(call + " returns data for out-of-range index " + Text(probes[i].index) +
                         ": " + Text(*answer) + ", not the failure value " + Text(*failure) +
                         " that " + probes.front().call + " answered");
            }
        });
        return failure;
    }

    // One row for a spectrum: at each of the driver's wavelengths a finite value, and not the
    // failure value once there is something to read; at the indices up to "indices" beyond
    // them, the failure value.
    template <typename DriverCall>
    void Spectrum(const char* function, int angle, int indices, bool readable,
                  std::optional<float> failure, DriverCall driverCall) {
        RowCheck row(Call(function, Text(angle) + ", " + IndexRange(indices)));
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -lowest;
        for (int wavelength = 0; wavelength < indices; ++wavelength) {
            const std::string call = Call(function, angle, wavelength);
            const float value =
                calls_.Make(row, call, [&] { return driverCall(angle, wavelength); });
            const bool isFailure = failure && value == *failure;
            if (!std::isfinite(value)) {
                row.Fail(call + " answered " + Text(value));
            } else if (wavelength >= wavelengths_) {
                if (failure && !isFailure) {
                    row.Fail(call + " answered " + Text(value) + " past the " + Text(wavelengths_) +
                             " wavelengths, not the failure value " + Text(*failure));
                } else if (!failure) {
                    row.Fail(call + " returns data for out-of-range index " + Text(wavelength) +
                             ": " + Text(value));
                }
            } else {
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
                if (readable && isFailure) {
                    row.Fail(call + " answered the failure value " + Text(value));
                }
            }
        }
        if (lowest <= highest) row.Show(Text(lowest) + ".." + Text(highest));
        calls_.Done(row);
    }

    void Calibration() {
        TextRow("GetCalSteps()", [&] { return driver_.GetCalSteps(); });
        TextRow("GetCalMode()", [&] { return driver_.GetCalMode(); });
        FlagRow("AbortCalibration()", Expect::kSuccessOrReason,
                [&] { return driver_.AbortCalibration(); });
        FlagRow(Call("CalibrateStep", Shown(kUnknownStep)), Expect::kRefusalWithReason,
                [&] { return driver_.CalibrateStep(kUnknownStep); });
        FlagRow("Calibrate()", Expect::kSuccess, [&] { return driver_.Calibrate(); });
        NumberRow("GetCalStatus()", [&] { return driver_.GetCalStatus(); });
        RowCheck progress("GetCalProgress()");
        const int percent =
            Number(progress, "GetCalProgress()", [&] { return driver_.GetCalProgress(); });
        if (percent < 0 || percent > kWhole) {
            progress.Fail("GetCalProgress() answered " + Text(percent) + ", not per cent");
        }
        calls_.Done(progress);
    }

    // The failure value of a function that reads spectra, learnt just outside the geometry, then
    // the spectra of the first angles angles over indices wavelength indices.
    template <typename Read>
    void Spectra(const char* function, int angles, int indices, bool readable, Read read) {
        std::vector<std::pair<int, int>> outside;
        std::vector<Probe> probes;
        for (const int angle : IndicesOutside(outsideAngle_)) {
            outside.emplace_back(angle, 0);
            probes.push_back({angle, Call(function, angle, 0)});
        }
        for (const int wavelength : IndicesOutside(outsideWavelength_)) {
            outside.emplace_back(0, wavelength);
            probes.push_back({wavelength, Call(function, 0, wavelength)});
        }
        const std::optional<float> failure = FailureValue(
            probes, [&](std::size_t i) { return read(outside[i].first, outside[i].second); });
        for (int angle = 0; angle < angles; ++angle) {
            Spectrum(function, angle, indices, readable, failure, read);
        }
    }

    // GetSpectralDataAll reads 31 wavelength indices whatever the driver's count: the indices
    // past it must fail too.
    void Measurement() {
        const bool measured =
            FlagRow("Measure()", Expect::kSuccess, [&] { return driver_.Measure(); });
        StateRow("IsDataReady()", "Measure()", ExpectedWhen(measured, true),
                 [&] { return driver_.IsDataReady(); });
        Spectra(
            "GetSpectralData", angles_, std::max(wavelengths_, kSpectrumLength), measured,
            [&](int angle, int wavelength) { return driver_.GetSpectralData(angle, wavelength); });
    }

    void Samples() {
        RowCheck countRow("GetSampleCount()");
        const int count =
            Number(countRow, "GetSampleCount()", [&] { return driver_.GetSampleCount(); });
        if (count < 0) countRow.Fail("GetSampleCount() answered " + Text(count) + ", not a count");
        calls_.Done(countRow);

        const int newest = count - 1;
        const bool selected =
            count > 0 && FlagRow(Call("SetCurrentSample", newest), Expect::kSuccess,
                                 [&] { return driver_.SetCurrentSample(newest); });
        Spectra(
            "GetSampleData", selected ? angles_ : 0, wavelengths_, true,
            [&](int angle, int wavelength) { return driver_.GetSampleData(angle, wavelength); });
        RefusedAt("SetCurrentSample", std::max(count, 0),
                  [&](int index) { return driver_.SetCurrentSample(index); });
    }

    void Settings() {
        RowCheck row("GetAvailableSettings()");
        const std::string list = TextAnswer(row, "GetAvailableSettings()",
                                            [&] { return driver_.GetAvailableSettings(); });
        calls_.Done(row);
        // Empty names between bars are no settings of the driver's.
        for (const std::string& name : palumo::text::Split(list, PALUMO_SEPARATOR)) {
            if (!name.empty()) Setting(name);
        }
        UnknownSetting();
    }

    // A listed setting: its options and value can be read, its own value set again, and a value
    // with a "|" is either kept as it is or refused with a reason. The value is put back.
    void Setting(const std::string& name) {
        const std::string shownName = Shown(name);
        RowCheck row("setting " + shownName);
        TextAnswer(row, Call("GetSettingOptions", shownName),
                   [&] { return driver_.GetSettingOptions(name.c_str()); });
        const std::string get = Call("GetOption", shownName);
        const std::string value =
            TextAnswer(row, get, [&] { return driver_.GetOption(name.c_str()); });
        const std::string setAgain = Call("SetOption", shownName + ", " + Shown(value));
        const auto putBack = [&] { return driver_.SetOption(name.c_str(), value.c_str()); };
        Flag(row, setAgain, Expect::kSuccess, putBack);

        const std::string setBar = Call("SetOption", shownName + ", " + Shown(kBarValue));
        if (Flag(row, setBar, Expect::kSuccessOrReason,
                 [&] { return driver_.SetOption(name.c_str(), kBarValue); })) {
            const std::string kept =
                TextAnswer(row, get, [&] { return driver_.GetOption(name.c_str()); });
            if (kept != kBarValue) row.Fail(get + " answered " + Shown(kept) + " after " + setBar);
            Flag(row, setAgain, Expect::kSuccess, putBack);
        }
        calls_.Done(row);
    }

    void UnknownSetting() {
        const std::string name = Shown(kUnknownSetting);
        RowCheck row("unknown setting " + name);
        Refuses(row, Call("GetSettingOptions", name),
                [&] { return driver_.GetSettingOptions(kUnknownSetting); });
        Refuses(row, Call("GetOption", name), [&] { return driver_.GetOption(kUnknownSetting); });
        Refuses(row, Call("SetOption", name + ", " + Shown(kBarValue)),
                [&] { return driver_.SetOption(kUnknownSetting, kBarValue); });
        calls_.Done(row);
    }

    // German, then back to English, which drivers start with.
    void Languages() {
        for (const unsigned short language : {kGerman, kEnglish}) {
            FlagRow(Call("SetLanguage", language), Expect::kSuccessOrReason,
                    [&] { return driver_.SetLanguage(language); });
        }
    }

    void Errors() {
        RowCheck row("GetLastErrorCode(), GetLastErrorString()");
        Number(row, "GetLastErrorCode()", [&] { return driver_.GetLastErrorCode(); });
        TextAnswer(row, "GetLastErrorString()", [&] { return driver_.GetLastErrorString(); });
        calls_.Done(row);
    }

    void Disconnection() {
        const bool disconnected =
            FlagRow("Disconnect()", connected_ ? Expect::kSuccess : Expect::kSuccessOrReason,
                    [&] { return driver_.Disconnect(); });
        StateRow("IsConnected()", "Disconnect()", ExpectedWhen(disconnected, false),
                 [&] { return driver_.IsConnected(); });
    }

    // Functions whose effects a check must not cause on a maker's instrument.
    void NotCalled() {
        const std::pair<const char*, const char*> kNotCalled[] = {
            {"Configure()", "it may open a dialog and wait for the user"},
            {"ClearSamples()", "it would erase the samples stored in the instrument"},
            {"Execute(command)", "its commands are the driver's own"},
        };
        for (const auto& [call, reason] : kNotCalled) {
            RowCheck row(call);
            row.Skip(std::string("not called: ") + reason);
            calls_.Done(row);
        }
    }

    bool connected_ = false;
    // The counts the session goes by, within the bounds above, and the first index past each.
    int angles_ = 0;
    int wavelengths_ = 0;
    int outsideAngle_ = 0;
    int outsideWavelength_ = 0;
};

}  // namespace

void RunConformanceSession(palumo::plugin::Spectro& driver, DriverCalls& calls) {
    Session(driver, calls).Run();
}
