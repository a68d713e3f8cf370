#include "conformance_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "driver_text.h"

namespace {

// The plug-in reads every spectrum at these many wavelength indices (GetSpectralDataAll).
const int kSpectrumLength = 31;
// More angles than any multi-angle instrument has: a larger count is taken for garbage, and the
// session asks for no more angles than these.
const int kMostAngles = 32;
// What a failing driver function answers for a number or a value (and "" for a text, false for a
// flag).
const int kErrorNumber = -1;
const float kErrorValue = -1.0f;
// Windows language identifiers, which SetLanguage takes.
const unsigned short kGerman = 1031;
const unsigned short kEnglish = 1033;
// Names no driver knows; the setting's has a "|" inside, as the plug-in passes such names on.
const char kUnknownSetting[] = "no such|setting";
const char kUnknownStep[] = "no such step";
// A value with a "|" inside, for a round trip through SetOption and GetOption.
const char kBarValue[] = "palumo|check";

std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int value) { return std::to_string(value); }
std::string Text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Call(const char* function, const std::string& arguments = std::string()) {
    return std::string(function) + "(" + arguments + ")";
}
std::string Call(const char* function, int argument) { return Call(function, Text(argument)); }
std::string Call(const char* function, int first, int second) {
    return Call(function, Text(first) + ", " + Text(second));
}

// "0..4" for five indices, "0" for one.
std::string IndexRange(int count) { return count == 1 ? "0" : "0.." + Text(count - 1); }

std::vector<std::string> SplitAtBars(const std::string& list) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= list.size()) {
        const std::string::size_type bar = std::min(list.find('|', start), list.size());
        if (bar > start) parts.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

// What the session expects of an action that answers a flag.
enum class Expect {
    kSuccess,           // the session needs it: false fails the row
    kSuccessOrReason,   // false is allowed with a reason from GetLastErrorCode
    kRefusalWithReason  // an unknown name or an index out of range: false and a reason
};

class Session {
public:
    Session(Spectro& driver, DriverCalls& calls) : driver_(driver), calls_(calls) {}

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
    // One call answering a flag, shown and held to what is expected of it.
    template <typename DriverCall>
    bool Flag(RowCheck& row, const std::string& call, Expect expect, DriverCall driverCall) {
        const bool answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        if (expect == Expect::kRefusalWithReason) {
            Refused(row, call, !answer, Text(answer));
        } else if (!answer) {
            if (expect == Expect::kSuccess) row.Fail(call + " answered false");
            ExpectReason(row, call);
        }
        return answer;
    }

    // A row of one call answering a flag.
    template <typename DriverCall>
    bool FlagRow(const std::string& call, Expect expect, DriverCall driverCall) {
        RowCheck row(call);
        const bool answer = Flag(row, call, expect, driverCall);
        calls_.Done(row);
        return answer;
    }

    template <typename DriverCall>
    int Number(RowCheck& row, const std::string& call, DriverCall driverCall) {
        const int answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        return answer;
    }

    // A text answer: a null or too long text fails the row.
    template <typename DriverCall>
    std::string TextAnswer(RowCheck& row, const std::string& call, DriverCall driverCall) {
        const DriverText answer =
            calls_.Make(row, call, [&] { return ReadDriverText(driverCall()); });
        row.Show(answer.null ? "null" : Shown(answer.text));
        if (answer.null) row.Fail(call + " answered a null string");
        if (answer.tooLong) {
            row.Fail(call + " answered more than " + std::to_string(kLongestDriverText) +
                     " bytes, more than a reply can carry");
        }
        return answer.text;
    }

    // After a call that failed: the driver must say why, with a number and a text.
    void ExpectReason(RowCheck& row, const std::string& failedCall) {
        const int code =
            calls_.Make(row, "GetLastErrorCode()", [&] { return driver_.GetLastErrorCode(); });
        row.Show("error " + Text(code));
        const std::string text =
            TextAnswer(row, "GetLastErrorString()", [&] { return driver_.GetLastErrorString(); });
        if (code == 0) {
            row.Fail(failedCall + " failed, but GetLastErrorCode() answered 0");
        } else if (text.empty()) {
            row.Fail("GetLastErrorString() answered no text for error " + Text(code));
        }
    }

    // A call that had to fail (an index out of range, an unknown name): its answer must be the
    // error answer, and the driver must say why.
    void Refused(RowCheck& row, const std::string& call, bool isErrorAnswer,
                 const std::string& answer) {
        if (isErrorAnswer) {
            ExpectReason(row, call);
        } else {
            row.Fail(call + " answered " + answer + " instead of failing");
        }
    }

    void Connection() {
        connected_ = FlagRow("Connect()", Expect::kSuccess, [&] { return driver_.Connect(); });
        StateRow("IsConnected()", "Connect()",
                 connected_ ? std::optional<bool>(true) : std::nullopt,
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
        if (wavelengths != kSpectrumLength) {
            wavelengthsRow.Fail("GetWavelengths() answered " + Text(wavelengths) +
                                ", but the plug-in reads " + Text(kSpectrumLength) +
                                " wavelengths of every spectrum");
        }
        calls_.Done(wavelengthsRow);
        outsideWavelength_ = std::max(wavelengths, 0);
        Wavelengths();

        OutsideIndices("GetAngleValue", {-1, outsideAngle_},
                       [&](int index) { return driver_.GetAngleValue(index); });
        OutsideIndices("GetWavelengthValue", {-1, outsideWavelength_},
                       [&](int index) { return driver_.GetWavelengthValue(index); });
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

    void Wavelengths() {
        RowCheck row(Call("GetWavelengthValue", IndexRange(kSpectrumLength)));
        std::vector<int> wavelengths;
        for (int index = 0; index < kSpectrumLength; ++index) {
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

    // One row for the calls of function at indices that are out of range.
    template <typename DriverCall>
    void OutsideIndices(const char* function, const std::vector<int>& indices,
                        DriverCall driverCall) {
        std::vector<std::string> calls;
        for (const int index : indices) calls.push_back(Call(function, index));
        RowCheck row(OutsideLabel(calls));
        for (std::size_t i = 0; i < indices.size(); ++i) {
            Refuses(row, calls[i], [&] { return driverCall(indices[i]); });
        }
        calls_.Done(row);
    }

    // As OutsideIndices, for the pairs of indices of GetSpectralData or GetSampleData.
    template <typename DriverCall>
    void OutsidePairs(const char* function, DriverCall driverCall) {
        const std::vector<std::pair<int, int>> pairs = {
            {-1, 0}, {outsideAngle_, 0}, {0, -1}, {0, outsideWavelength_}};
        std::vector<std::string> calls;
        for (const auto& [angle, wavelength] : pairs)
            calls.push_back(Call(function, angle, wavelength));
        RowCheck row(OutsideLabel(calls));
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Refuses(row, calls[i], [&] { return driverCall(pairs[i].first, pairs[i].second); });
        }
        calls_.Done(row);
    }

    // "F(-1), (5)": the calls of one function, the name written once.
    static std::string OutsideLabel(const std::vector<std::string>& calls) {
        std::string label = calls.front();
        const std::string::size_type open = label.find('(');
        for (std::size_t i = 1; i < calls.size(); ++i) label += ", " + calls[i].substr(open);
        return label;
    }

    // One call that must fail: a text answers "", a number -1, a value -1, a flag false.
    template <typename DriverCall>
    void Refuses(RowCheck& row, const std::string& call, DriverCall driverCall) {
        using Answer = decltype(driverCall());
        if constexpr (std::is_same_v<Answer, const char*>) {
            const std::string text = TextAnswer(row, call, driverCall);
            Refused(row, call, text.empty(), Shown(text));
        } else if constexpr (std::is_same_v<Answer, bool>) {
            Flag(row, call, Expect::kRefusalWithReason, driverCall);
        } else {
            const Answer answer = calls_.Make(row, call, driverCall);
            row.Show(Text(answer));
            Refused(row, call, answer == Answer(kErrorNumber), Text(answer));
        }
    }

    template <typename DriverCall>
    void TextRow(const std::string& call, DriverCall driverCall) {
        RowCheck row(call);
        TextAnswer(row, call, driverCall);
        calls_.Done(row);
    }

    template <typename DriverCall>
    void NumberRow(const std::string& call, DriverCall driverCall) {
        RowCheck row(call);
        Number(row, call, driverCall);
        calls_.Done(row);
    }

    // A question whose answer follows from an action before ("IsConnected() after Connect()");
    // without an expected answer it is only asked.
    template <typename DriverCall>
    void StateRow(const std::string& call, const std::string& after, std::optional<bool> expected,
                  DriverCall driverCall) {
        RowCheck row(call + " after " + after);
        const bool answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        if (expected && answer != *expected) {
            row.Fail(call + " answered " + Text(answer) + " after " + after);
        }
        calls_.Done(row);
    }

    // One row for the 31 values of a spectrum: finite, and not the error value where a spectrum
    // is there to be read.
    template <typename DriverCall>
    void Spectrum(const char* function, int angle, bool readable, DriverCall driverCall) {
        RowCheck row(Call(function, Text(angle) + ", " + IndexRange(kSpectrumLength)));
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -lowest;
        for (int wavelength = 0; wavelength < kSpectrumLength; ++wavelength) {
            const std::string call = Call(function, angle, wavelength);
            const float value =
                calls_.Make(row, call, [&] { return driverCall(angle, wavelength); });
            if (!std::isfinite(value)) {
                row.Fail(call + " answered " + Text(value));
                continue;
            }
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            if (readable && value == kErrorValue) {
                row.Fail(call + " answered the error value " + Text(value));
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
        NumberRow("GetCalProgress()", [&] { return driver_.GetCalProgress(); });
    }

    void Measurement() {
        const bool measured =
            FlagRow("Measure()", Expect::kSuccess, [&] { return driver_.Measure(); });
        StateRow("IsDataReady()", "Measure()", measured ? std::optional<bool>(true) : std::nullopt,
                 [&] { return driver_.IsDataReady(); });
        const auto spectralData = [&](int angle, int wavelength) {
            return driver_.GetSpectralData(angle, wavelength);
        };
        for (int angle = 0; angle < angles_; ++angle) {
            Spectrum("GetSpectralData", angle, measured, spectralData);
        }
        OutsidePairs("GetSpectralData", spectralData);
    }

    void Samples() {
        RowCheck countRow("GetSampleCount()");
        const int count =
            Number(countRow, "GetSampleCount()", [&] { return driver_.GetSampleCount(); });
        if (count < 0) countRow.Fail("GetSampleCount() answered " + Text(count) + ", not a count");
        calls_.Done(countRow);

        const auto sampleData = [&](int angle, int wavelength) {
            return driver_.GetSampleData(angle, wavelength);
        };
        if (count > 0) {
            const int newest = count - 1;
            const bool selected = FlagRow(Call("SetCurrentSample", newest), Expect::kSuccess,
                                          [&] { return driver_.SetCurrentSample(newest); });
            for (int angle = 0; angle < angles_; ++angle) {
                Spectrum("GetSampleData", angle, selected, sampleData);
            }
        }
        OutsideIndices("SetCurrentSample", {-1, std::max(count, 0)},
                       [&](int index) { return driver_.SetCurrentSample(index); });
        OutsidePairs("GetSampleData", sampleData);
    }

    void Settings() {
        RowCheck row("GetAvailableSettings()");
        const std::string list = TextAnswer(row, "GetAvailableSettings()",
                                            [&] { return driver_.GetAvailableSettings(); });
        calls_.Done(row);
        for (const std::string& name : SplitAtBars(list)) Setting(name);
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
        StateRow("IsConnected()", "Disconnect()",
                 disconnected ? std::optional<bool>(false) : std::nullopt,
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

    Spectro& driver_;
    DriverCalls& calls_;
    bool connected_ = false;
    int angles_ = 0;
    int outsideAngle_ = 0;
    int outsideWavelength_ = 0;
};

}  // namespace

void RunConformanceSession(Spectro& driver, DriverCalls& calls) { Session(driver, calls).Run(); }
