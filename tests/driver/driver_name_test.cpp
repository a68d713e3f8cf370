/*
 * Pins down which driver names IsAcceptedDriverName lets through. Refused are drive prefixes,
 * stream colons, path separators, characters Windows forbids in file names, control bytes and an
 * embedded NUL. Reserved device names are also refused in any case and with trailing dots, spaces
 * or extensions. The accepting test holds the near misses, so a rule stricter than intended would
 * fail there.
 */
#include <gtest/gtest.h>

#include "driver/driver_name.h"

namespace palumo::plugin {

namespace {

TEST(DriverName, RefusesNamesThatCouldPointOutsideTheDriversFolder) {
    for (const std::string name :
         {"Z:cwdcanary", "C:rootcanary", "sim:stream", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b",
          "a/b", "a\\b", "a\tb", "\001", "a\037", "a\177b", "a\nb"})
        EXPECT_FALSE(IsAcceptedDriverName(name)) << name;
    // The explicit length of 5 keeps the NUL and the byte after it in the string; a plain literal
    // would stop at the NUL.
    EXPECT_FALSE(IsAcceptedDriverName(std::string("sim\0x", 5)));
}

TEST(DriverName, RefusesDeviceNamesInAnyCaseWithAnyEndingWindowsIgnores) {
    // "con .txt" and "nul. " show that spaces and dots around an extension do not hide a device
    // name.
    for (const std::string name : {"CON", "con", "Prn", "aux", "NUL", "nul.txt", "COM1", "com9",
                                   "LPT1", "lpt9", "CON ", "con .txt", "Aux.a.b", "nul. "})
        EXPECT_FALSE(IsAcceptedDriverName(name)) << name;
}

// The rest of Windows' reserved names, in the same forms. The superscript digits come in code
// page 1252 (one byte) and in UTF-8 (two).
TEST(DriverName, RefusesEveryOtherNameWindowsReserves) {
    for (const std::string device :
         {"COM0", "lpt0", "Com5", "LPT7", "COM\xB9", "com\xB2", "COM\xB3", "LPT\xB9", "lpt\xB2",
          "LPT\xB3", "COM\xC2\xB9", "lpt\xC2\xB3", "CONIN$", "conout$", "Clock$"}) {
        // Every ending is appended to every device, so 15 devices by 6 endings give 90 checks.
        for (const std::string ending : {"", ".txt", " ", ". ", " .a.b", "..."})
            EXPECT_FALSE(IsAcceptedDriverName(device + ending)) << device + ending;
    }
}

TEST(DriverName, AcceptsOrdinaryNamesAndNamesThatOnlyResembleDevices) {
    // Only exact device stems are refused. A two-digit suffix, another high byte, a lone lead
    // byte, a byte after the digit, or an extra character around CONIN$ or CLOCK$ leaves the name
    // accepted, and so do "" and "..".
    for (const std::string name :
         {"",          "sim",     "brisa2",  "my.model", "a b",     "version",     "console",
          "xcon",      "con_",    "com",     "com10",    "com00",   "lpt",         "comA",
          "\xE9t\xE9", "..",      "com\xB4", "lpt\xBC",  "com\xC2", "com\xB9\xB9", "com\xC2\xB9x",
          "conin",     "conin$$", "clock",   "conout$x", "xclock$"})
        EXPECT_TRUE(IsAcceptedDriverName(name)) << name;
}

}  // namespace

}  // namespace palumo::plugin
