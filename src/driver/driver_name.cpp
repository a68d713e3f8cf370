#include "driver/driver_name.h"

#include "driver/ascii_case.h"

namespace palumo::plugin {

namespace {

const std::string kForbiddenCharacters = "<>:\"/\\|?*";
const unsigned char kLastControlByte = 0x1F;
const unsigned char kDeleteByte = 0x7F;

const std::string kDeviceNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
// COM and LPT followed by one digit: 0 to 9, or the superscripts 1, 2 and 3, which Windows
// reserves too. They are written in code page 1252, the usual Windows code page, and in UTF-8,
// which a client may run with.
const std::string kNumberedDevices[] = {"com", "lpt"};
const std::string kDeviceNumbers[] = {"0",    "1",        "2",        "3",       "4",    "5",
                                      "6",    "7",        "8",        "9",       "\xB9", "\xB2",
                                      "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool IsForbiddenByte(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte <= kLastControlByte || byte == kDeleteByte ||
           kForbiddenCharacters.find(c) != std::string::npos;
}

// Windows opens "CON", "con.txt", "CON  " and "Con .a.b" alike as the device: what counts is the
// part before the first dot, without the spaces that end it, in any case.
std::string DeviceStem(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    stem.erase(stem.find_last_not_of(' ') + 1);
    return AsciiLowerCase(stem);
}

bool IsNumberedDevice(const std::string& stem) {
    for (const std::string& device : kNumberedDevices) {
        if (stem.compare(0, device.size(), device) != 0) continue;
        for (const std::string& number : kDeviceNumbers) {
            if (stem.compare(device.size(), std::string::npos, number) == 0) return true;
        }
    }
    return false;
}

bool IsDeviceName(const std::string& name) {
    const std::string stem = DeviceStem(name);
    for (const std::string& device : kDeviceNames) {
        if (stem == device) return true;
    }
    return IsNumberedDevice(stem);
}

}  // namespace

bool IsAcceptedDriverName(const std::string& name) {
    for (char c : name) {
        if (IsForbiddenByte(c)) return false;
    }
    return !IsDeviceName(name);
}

}  // namespace palumo::plugin
