/*
 * Turns one command text into a Result. The constructor fills commandTable_ with two free
 * functions, for the greeting and the plug-in version, and with member functions bound to this
 * object. Execute parses the name and answers the greeting at once. It sends "Init" to its own
 * member, looks up every other name in the table, logs the call and runs the handler. CommandNames
 * reports the table's keys plus "Init". A standard exception thrown on the way becomes a failed
 * Result that names the command.
 */
#include "command/instrument.h"

#include <algorithm>
#include <boost/bind/bind.hpp>
#include <exception>

#include "command/command_text.h"
#include "log/log.h"
#include "palumo/protocol.h"
#include "palumo_version.h"

namespace palumo::plugin {

namespace {

// Also a key of commandTable_, so CommandNames lists it, though Execute answers the greeting
// before any lookup.
const char kGreeting[] = PALUMO_GREETING;
const char kInit[] = "Init";

Result Greeting(const std::string&, const Parameters&) { return Result(true, kGreeting); }

// Which plug-in a server talks to, so that it can tell what to expect of it.
Result PluginVersion(const std::string&, const Parameters&) { return Result(true, PALUMO_VERSION); }

// "Command NAME (first, second)": the parameters may be long, so they are not copied into it.
LogPieces CommandLine(const std::string& name, const Parameters& parameters) {
    // "Command ", the name, " (" and ")", and each parameter with its separator: one allocation.
    const std::size_t kPiecesAroundParameters = 4;
    LogPieces line;
    // Two slots per parameter cover the value and the separator before it. With three parameters
    // that is 4 + 6 = 10 slots for the 9 pieces pushed, so the vector never grows.
    line.reserve(kPiecesAroundParameters + 2 * parameters.size());
    line.push_back("Command ");
    line.push_back(name);
    line.push_back(" (");
    for (Parameters::size_type i = 0; i < parameters.size(); ++i) {
        // The separator goes before every parameter but the first: ("a", "b") gives "a, b".
        if (i > 0) line.push_back(", ");
        line.push_back(parameters[i]);
    }
    line.push_back(")");
    return line;
}

}  // namespace

Instrument::Instrument() {
    commandTable_[kGreeting] = &Greeting;
    commandTable_["GetPluginVersion"] = &PluginVersion;
    Add("AbortCalibration", &Instrument::AbortCalibration);
    Add("Calibrate", &Instrument::Calibrate);
    Add("CalibrateStep", &Instrument::CalibrateStep);
    Add("ClearSamples", &Instrument::ClearSamples);
    Add("Configure", &Instrument::Configure);
    Add("Connect", &Instrument::Connect);
    Add("Disconnect", &Instrument::Disconnect);
    Add("Execute", &Instrument::DriverExecute);
    Add("GetAngleValue", &Instrument::GetAngleValue);
    Add("GetAngles", &Instrument::GetAngles);
    Add("GetAvailableSettings", &Instrument::GetAvailableSettings);
    Add("GetCalProgress", &Instrument::GetCalProgress);
    Add("GetCalStatus", &Instrument::GetCalStatus);
    Add("GetCalSteps", &Instrument::GetCalSteps);
    Add("GetCalMode", &Instrument::GetCalMode);
    Add("GetLastErrorCode", &Instrument::GetLastErrorCode);
    Add("GetLastErrorString", &Instrument::GetLastErrorString);
    Add("GetOption", &Instrument::GetOption);
    Add("GetSampleCount", &Instrument::GetSampleCount);
    Add("GetSampleData", &Instrument::GetSampleData);
    Add("GetSerialNumber", &Instrument::GetSerialNumber);
    Add("GetSettingOptions", &Instrument::GetSettingOptions);
    Add("GetSpectralData", &Instrument::GetSpectralData);
    Add("GetSpectralDataAll", &Instrument::GetSpectralDataAll);
    Add("GetWavelengths", &Instrument::GetWavelengths);
    Add("GetWavelengthValue", &Instrument::GetWavelengthValue);
    Add("IsConnected", &Instrument::IsConnected);
    Add("IsDataReady", &Instrument::IsDataReady);
    Add("Measure", &Instrument::Measure);
    Add("SetCurrentSample", &Instrument::SetCurrentSample);
    Add("SetLanguage", &Instrument::SetLanguage);
    Add("SetOption", &Instrument::SetOption);
}

void Instrument::Add(const char* name, Member member) {
    // The bound handler holds this, which is why Instrument cannot be copied; the name and
    // parameters pass through as _1 and _2.
    commandTable_[name] =
        boost::bind(member, this, boost::placeholders::_1, boost::placeholders::_2);
}

std::vector<std::string> Instrument::CommandNames() const {
    // "Init" has no table entry, because Execute handles it before the lookup, so it is added
    // here. The sort places it among the map's already ordered keys.
    std::vector<std::string> names{kInit};
    for (const auto& entry : commandTable_) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

Result Instrument::Execute(const std::string& text) {
    // Stays "?" in the error text when ParseCommandName itself throws.
    std::string name = "?";
    try {
        name = ParseCommandName(text);
        // A prefix test: any name that begins with the greeting gets the greeting back. sizeof
        // counts the terminating zero, hence the - 1.
        if (name.compare(0, sizeof kGreeting - 1, kGreeting) == 0) {
            Log("Hello -> Hello");
            return Result(true, kGreeting);
        }
        // Parsed only after the greeting test, so a greeting is answered without its parameters
        // being read.
        const Parameters parameters = ParseParameters(text);
        // Init is not logged through CommandLine; it writes its own log lines.
        if (name == kInit) return Init(parameters);

        const CommandTable::const_iterator entry = commandTable_.find(name);
        // An unknown name is a returned failure, not an exception.
        if (entry == commandTable_.end())
            return Result(PALUMO_ERROR_UNKNOWN_COMMAND " \"" + name + "\"");

        // Logged before the handler runs, so the call shows in the log even when the handler
        // throws.
        LogJoined(CommandLine(name, parameters));
        return entry->second(name, parameters);
    } catch (const std::exception& error) {
        // Only std::exception is turned into a Result; anything else leaves Execute.
        return Result(PALUMO_ERROR_COMMAND_FAILED " \"" + name + "\" (" + error.what() + ")");
    }
}

}  // namespace palumo::plugin
