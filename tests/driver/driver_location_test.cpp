/*
 * Checks the path helpers that decide where a driver library is looked for. They take a base name
 * from the Init parameter, pick a subfolder under drivers for that name, and derive the plug-in
 * folder from the library's own path. Expected values go through Native, so the same tests hold
 * with either platform's separator.
 */
#include <gtest/gtest.h>

#include "driver/driver_location.h"
#include "platform/platform.h"

namespace palumo::plugin {

namespace {

// Only forward slashes change; every other character is kept.
std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/') c = platform::kPathSeparator;
    }
    return path;
}

TEST(DriverLocation, NamesTheDriverAfterTheParameterWithoutFolderAndExtension) {
    EXPECT_EQ(DriverBaseName("brisa2"), "brisa2");
    // Both kinds of separator end a folder, and a trailing extension goes in either case, while
    // dots earlier in the name stay.
    EXPECT_EQ(DriverBaseName("Brisa2.DLL"), "Brisa2");
    EXPECT_EQ(DriverBaseName("D:\\elsewhere\\brisa.dll"), "brisa");
    EXPECT_EQ(DriverBaseName("dir.old/brisa"), "brisa");
    EXPECT_EQ(DriverBaseName("my.model.dll"), "my.model");
    EXPECT_EQ(DriverBaseName(""), "");
}

TEST(DriverLocation, ListedModelsHaveAFolderOfTheirOwnInTheCaseGiven) {
    // Listed models keep the case they were given. "brisa3", a dotted name and the empty name all
    // fall to the shared Palumo folder.
    EXPECT_EQ(DriverSubdirectory("brisa2"), Native("drivers/brisa2"));
    EXPECT_EQ(DriverSubdirectory("BRISA"), Native("drivers/BRISA"));
    EXPECT_EQ(DriverSubdirectory("brisa3"), Native("drivers/Palumo"));
    EXPECT_EQ(DriverSubdirectory("my.model"), Native("drivers/Palumo"));
    EXPECT_EQ(DriverSubdirectory(""), Native("drivers/Palumo"));
}

TEST(DriverLocation, ThePluginFolderIsTheLibraryPathUpToItsLastSeparator) {
    EXPECT_EQ(ModuleDirectoryOf("C:\\Plugins\\PalumoClientDriver.dll"), "C:\\Plugins");
    EXPECT_EQ(ModuleDirectoryOf("C:/Plugins/PalumoClientDriver.dll"), "C:/Plugins");
    EXPECT_EQ(ModuleDirectoryOf("C:\\a/b\\PalumoClientDriver.dll"), "C:\\a/b");
    // With no separator, the whole string comes back unchanged rather than as an empty folder.
    EXPECT_EQ(ModuleDirectoryOf("PalumoClientDriver.dll"), "PalumoClientDriver.dll");

    // DriverDirectory joins the folder set here with the subfolder, so this call sets state that
    // later calls in the process see.
    SetModuleDirectory("P:\\Plugin");
    EXPECT_EQ(DriverDirectory("brisa2"), "P:\\Plugin" + Native("/drivers/brisa2"));
}

}  // namespace

}  // namespace palumo::plugin
