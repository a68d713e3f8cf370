// The instrument's settings: their names, the values each one takes and the values chosen.
#pragma once

#include <string>
#include <vector>

#include "error_messages.h"

namespace sim {

class Options {
public:
    // Every setting at its value after switching the instrument on.
    Options();

    // The names of the settings, "|" between them. A name that itself holds "|" cannot be told
    // apart in such a list, so it is left out and must be known.
    std::string ListedSettings() const;
    // The values the setting takes, "|" between them, or "" when it takes any text. False for a
    // name that is no setting.
    bool Choices(const std::string& setting, std::string* choices) const;
    // False for a name that is no setting.
    bool Get(const std::string& setting, std::string* value) const;
    ErrorCode Set(const std::string& setting, const std::string& value);

    // The sample under the instrument, one of SampleNames().
    const std::string& Sample() const;
    // Whether ultraviolet light reaches the sample, that is the UV cut filter is out of the beam.
    bool UltravioletIncluded() const;

private:
    struct Setting {
        std::string name;
        // Empty for a setting that takes any text.
        std::vector<std::string> choices;
        std::string value;
    };

    // The setting's position in settings_, or -1 for a name that is no setting.
    int IndexOf(const std::string& name) const;

    std::vector<Setting> settings_;
};

}  // namespace sim
