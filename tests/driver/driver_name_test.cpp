#include <gtest/gtest.h>

#include "driver/driver_name.h"

namespace {

TEST(DriverName, RefusesNamesThatCouldPointOutsideTheDriversFolder) {
    for (const std::string name :
         {"Z:cwdcanary", "C:rootcanary", "sim:stream", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b",
          "a/b", "a\\b", "a\tb", "\001", "a\037", "a\177b", "a\nb"})
        EXPECT_FALSE(IsAcceptedDriverName(name)) << name;
    EXPECT_FALSE(IsAcceptedDriverName(std::string("sim\0x", 5)));
}

TEST(DriverName, RefusesDeviceNamesInAnyCaseWithAnyEndingWindowsIgnores) {
    for (const std::string name : {"CON", "con", "Prn", "aux", "NUL", "nul.txt", "COM1", "com9",
                                   "LPT1", "lpt9", "CON ", "con .txt", "Aux.a.b", "nul. "})
        EXPECT_FALSE(IsAcceptedDriverName(name)) << name;
}

TEST(DriverName, AcceptsOrdinaryNamesAndNamesThatOnlyResembleDevices) {
    for (const std::string name :
         {"", "sim", "brisa2", "my.model", "a b", "version", "console", "xcon", "con_", "com",
          "com0", "com10", "lpt", "comA", "\xE9t\xE9", ".."})
        EXPECT_TRUE(IsAcceptedDriverName(name)) << name;
}

}  // namespace
