// Connecting the instrument, its identity, the driver's last error and free text to the driver.
#include "command/conversions.h"
#include "command/instrument.h"

namespace palumo::plugin {

// Each command runs its driver call in the lambda handed to WithDriver and turns the driver's
// answer into a reply value; the command name and any unused parameters are ignored.
Result Instrument::Connect(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.Connect()); });
}

Result Instrument::Disconnect(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.Disconnect()); });
}

Result Instrument::IsConnected(const std::string&, const Parameters&) {
    return WithDriver([&] { return BoolResult(spectro_.IsConnected()); });
}

Result Instrument::SetLanguage(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    // The text is converted before WithDriver, so a malformed number throws
    // boost::bad_lexical_cast out of this command; "-1" gives 65535.
    const unsigned short language = ToLanguage(parameters[0]);
    return WithDriver([&] { return BoolResult(spectro_.SetLanguage(language)); });
}

Result Instrument::GetSerialNumber(const std::string&, const Parameters&) {
    return WithDriver([&] { return TextResult(spectro_.GetSerialNum()); });
}

Result Instrument::GetLastErrorCode(const std::string&, const Parameters&) {
    // The code goes through IntToText, so it is written without any locale grouping.
    return WithDriver([&] { return Result(true, IntToText(spectro_.GetLastErrorCode())); });
}

Result Instrument::GetLastErrorString(const std::string&, const Parameters&) {
    return WithDriver([&] { return TextResult(spectro_.GetLastErrorString()); });
}

Result Instrument::DriverExecute(const std::string&, const Parameters& parameters) {
    if (parameters.empty()) return MissingParameter();
    // Only the first parameter reaches the driver, as a C string; the driver's answer comes back
    // through TextResult, where a null pointer becomes the empty text.
    return WithDriver([&] { return TextResult(spectro_.Execute(parameters[0].c_str())); });
}

}  // namespace palumo::plugin
