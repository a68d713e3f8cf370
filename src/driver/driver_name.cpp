#include "driver/driver_name.h"

#include "driver/ascii_case.h"

namespace {

const std::string kForbiddenCharacters = "<>:\"/\\|?*";
const unsigned char kLastControlByte = 0x1F;
const unsigned char kDeleteByte = 0x7F;

const std::string kDeviceNames[] = {"con", "prn", "aux", "nul"};
// COM1 to COM9 and LPT1 to LPT9.
const std::string kNumberedDevices[] = {"com", "lpt"};
const char kFirstDeviceNumber = '1';
const char kLastDeviceNumber = '9';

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
        if (stem.size() == device.size() + 1 && stem.compare(0, device.size(), device) == 0 &&
            stem.back() >= kFirstDeviceNumber && stem.back() <= kLastDeviceNumber)
            return true;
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
