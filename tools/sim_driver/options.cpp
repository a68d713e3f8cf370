#include "options.h"

#include <algorithm>
#include <cstddef>

#include "bar_list.h"
#include "sample_spectra.h"

namespace sim {

namespace {

const char kSample[] = "Sample";
const char kUltravioletFilter[] = "Filter|UV";
const char kFilterIn[] = "on";
const char kFilterOut[] = "off";

}  // namespace

Options::Options()
    : settings_{
          {kSample, SampleNames(), "White"},
          // Kept and read back only: the simulated spectra do not depend on the aperture.
          {"Aperture", {"Large", "Small"}, "Large"},
          // Any text a server wants to keep with the instrument, "|" included.
          {"Label", {}, ""},
          // The UV cut filter. Its name holds a "|", so servers meet the plug-in's escaping of it
          // in names as well as in values.
          {kUltravioletFilter, {kFilterIn, kFilterOut}, kFilterOut},
      } {}

std::string Options::ListedSettings() const {
    std::vector<std::string> names;
    for (const Setting& setting : settings_) {
        if (setting.name.find('|') == std::string::npos) names.push_back(setting.name);
    }
    return BarList(names);
}

bool Options::Choices(const std::string& setting, std::string* choices) const {
    const int index = IndexOf(setting);
    if (index < 0) return false;
    *choices = BarList(settings_[index].choices);
    return true;
}

bool Options::Get(const std::string& setting, std::string* value) const {
    const int index = IndexOf(setting);
    if (index < 0) return false;
    *value = settings_[index].value;
    return true;
}

ErrorCode Options::Set(const std::string& setting, const std::string& value) {
    const int index = IndexOf(setting);
    if (index < 0) return ErrorCode::kUnknownOption;
    const std::vector<std::string>& choices = settings_[index].choices;
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end()) {
        return ErrorCode::kValueNotAllowed;
    }
    settings_[index].value = value;
    return ErrorCode::kNone;
}

const std::string& Options::Sample() const { return settings_[IndexOf(kSample)].value; }

bool Options::UltravioletIncluded() const {
    return settings_[IndexOf(kUltravioletFilter)].value == kFilterOut;
}

int Options::IndexOf(const std::string& name) const {
    for (std::size_t index = 0; index < settings_.size(); ++index) {
        if (settings_[index].name == name) return static_cast<int>(index);
    }
    return -1;
}

}  // namespace sim
