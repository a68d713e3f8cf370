// The command host: the driver binding and the table that maps each command name to the member
// that carries it out.
#pragma once

#include <boost/function.hpp>
#include <map>
#include <string>
#include <vector>

#include "command/result.h"
#include "driver/spectro.h"
#include "palumo/protocol.h"

namespace palumo::plugin {

using Parameters = std::vector<std::string>;
using CommandHandler = boost::function<Result(const std::string&, const Parameters&)>;
using CommandTable = std::map<std::string, CommandHandler>;

class Instrument {
public:
    Instrument();
    // The table's entries are bound to this very object.
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Runs one command text. Never lets a standard exception out: it becomes an error Result.
    Result Execute(const std::string& text);
    // The names Execute answers, "Hello" and "Init" among them, in alphabetical order: what a
    // reference of the protocol must list.
    std::vector<std::string> CommandNames() const;

    // "Init": loads the named driver.
    Result Init(const Parameters& parameters);
    // Lets the driver go without asking it to stop: for the plug-in's unload under the loader
    // lock. Otherwise the driver is stopped and released with the Instrument.
    void ReleaseDriverUnderLoaderLock() { spectro_.UnloadUnderLoaderLock(); }

    // Connection, identity and pass-through.
    Result Connect(const std::string& name, const Parameters& parameters);
    Result Disconnect(const std::string& name, const Parameters& parameters);
    Result IsConnected(const std::string& name, const Parameters& parameters);
    Result SetLanguage(const std::string& name, const Parameters& parameters);
    Result GetSerialNumber(const std::string& name, const Parameters& parameters);
    Result GetLastErrorCode(const std::string& name, const Parameters& parameters);
    Result GetLastErrorString(const std::string& name, const Parameters& parameters);
    Result DriverExecute(const std::string& name, const Parameters& parameters);

    // Calibration.
    Result Calibrate(const std::string& name, const Parameters& parameters);
    Result GetCalStatus(const std::string& name, const Parameters& parameters);
    Result GetCalSteps(const std::string& name, const Parameters& parameters);
    Result GetCalMode(const std::string& name, const Parameters& parameters);
    Result CalibrateStep(const std::string& name, const Parameters& parameters);
    Result GetCalProgress(const std::string& name, const Parameters& parameters);
    Result AbortCalibration(const std::string& name, const Parameters& parameters);

    // Measurement and samples.
    Result Measure(const std::string& name, const Parameters& parameters);
    Result IsDataReady(const std::string& name, const Parameters& parameters);
    Result GetAngles(const std::string& name, const Parameters& parameters);
    Result GetWavelengths(const std::string& name, const Parameters& parameters);
    Result GetAngleValue(const std::string& name, const Parameters& parameters);
    Result GetWavelengthValue(const std::string& name, const Parameters& parameters);
    Result GetSpectralData(const std::string& name, const Parameters& parameters);
    Result GetSpectralDataAll(const std::string& name, const Parameters& parameters);
    Result ClearSamples(const std::string& name, const Parameters& parameters);
    Result GetSampleCount(const std::string& name, const Parameters& parameters);
    Result SetCurrentSample(const std::string& name, const Parameters& parameters);
    Result GetSampleData(const std::string& name, const Parameters& parameters);

    // Settings and options.
    Result Configure(const std::string& name, const Parameters& parameters);
    Result GetAvailableSettings(const std::string& name, const Parameters& parameters);
    Result GetSettingOptions(const std::string& name, const Parameters& parameters);
    Result GetOption(const std::string& name, const Parameters& parameters);
    Result SetOption(const std::string& name, const Parameters& parameters);

private:
    using Member = Result (Instrument::*)(const std::string&, const Parameters&);
    void Add(const char* name, Member member);

    // Calls the driver through call, or answers that none is loaded: an empty table is never
    // called through.
    template <typename Call>
    Result WithDriver(Call call) {
        if (!spectro_.IsLoaded()) return Result(PALUMO_ERROR_NO_DRIVER);
        return call();
    }

    Spectro spectro_;
    CommandTable commandTable_;
};

}  // namespace palumo::plugin
