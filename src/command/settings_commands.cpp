// The driver's settings and options. Option names and values may hold "|", which travels as
// "&vert;" in both directions.
#include "command/conversions.h"
#include "command/instrument.h"

namespace palumo::plugin {

Result Instrument::Configure(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.Configure()); });
}

Result Instrument::GetAvailableSettings(const std::string&, const Parameters&) {
    return WithDriver(
        [&] { return Result(true, EscapeBar(CopyDriverText(spectro_.GetAvailableSettings()))); });
}

// The setting name goes to the driver as received, with no unescaping.
Result Instrument::GetSettingOptions(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    // parameters outlives the call, so the c_str pointer stays valid while the driver reads it.
    return WithDriver(
        [&] { return TextResult(spectro_.GetSettingOptions(parameters[0].c_str())); });
}

Result Instrument::GetOption(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    // Unescaped before the driver sees it: "a&vert;b" becomes "a|b".
    const std::string option = UnescapeBar(parameters[0]);
    return WithDriver([&] {
        // Escaped on the way back, so a "|" in the driver's answer reaches the server as "&vert;".
        return Result(true, EscapeBar(CopyDriverText(spectro_.GetOption(option.c_str()))));
    });
}

Result Instrument::SetOption(const std::string&, const Parameters& parameters) {
    if (parameters.size() < 2) return MissingParameter();
    const std::string option = UnescapeBar(parameters[0]);
    // Name and value are unescaped alike: both may carry "|".
    const std::string value = UnescapeBar(parameters[1]);
    return WithDriver(
        [&] { return BoolResult(spectro_.SetOption(option.c_str(), value.c_str())); });
}

}  // namespace palumo::plugin
