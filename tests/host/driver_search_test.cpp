// On Windows, "Init" loads a driver from its drivers folder and from nowhere else: a canary library
// planted in each place the Windows loader searches, and where a drive-relative name points, is
// never loaded (not even to be refused), and a driver named like a library found elsewhere, a
// system library included, is loaded from the drivers folder. The libraries a driver imports come
// from its folder, never from the current folder or PATH, and the process's library search
// setting is left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canary_control.h"
#include "current_folder.h"
#include "plugin_folder.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace fs = std::filesystem;

namespace {

const char kLibraryPathVariable[] = "PATH";
const char kInvalidDriverName[] = "ERROR|Invalid driver name";

fs::path ProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(path).parent_path();
}

fs::path SystemFolder() {
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, sizeof path);
    return path;
}

std::string Variable(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    std::vector<char> value(size + 1);
    GetEnvironmentVariableA(name, value.data(), size);
    return value.data();
}

std::string NotFound(const std::string& name) {
    return "ERROR|Error loading driver (\"" + name + "\") on client [Error: 126]";
}

class DriverSearchTest : public ::testing::Test {
protected:
    // The current folder lies on the program's drive, away from the C: of the system folder and
    // the temporary folder, so that "C:name" means C:'s root.
    DriverSearchTest()
        : currentFolder_(ProgramFolder() /
                         ("driver-search-" + std::to_string(GetCurrentProcessId()))),
          pathFolder_(MakeScratchFolder()),
          previousPath_(Variable(kLibraryPathVariable)) {
        fs::create_directories(currentFolder_);
        ForgetLoadedCanaries();
    }
    ~DriverSearchTest() override {
        SetEnvironmentVariableA(kLibraryPathVariable, previousPath_.c_str());
        std::error_code ignored;
        for (const fs::path& canary : planted_) fs::remove(canary, ignored);
        fs::remove_all(currentFolder_, ignored);
        fs::remove_all(pathFolder_, ignored);
    }

    // Puts a copy of the canary at folder\<name>.dll, to be removed again by the test.
    void Plant(const fs::path& folder, const std::string& name) {
        const fs::path canary = folder / (name + ".dll");
        planted_.push_back(canary);
        fs::copy_file(PALUMO_CANARY_PATH, canary, fs::copy_options::overwrite_existing);
    }

    // Puts a folder with a canary in front of the library search path.
    void PlantOnPath(const std::string& name) {
        Plant(pathFolder_, name);
        SetEnvironmentVariableA(kLibraryPathVariable, (pathFolder_ + ";" + previousPath_).c_str());
    }

    ScratchLog log;
    PluginFolder folder_;
    fs::path currentFolder_;
    std::string pathFolder_;
    std::string previousPath_;
    std::vector<fs::path> planted_;
};

TEST_F(DriverSearchTest, DriversNamedLikeLibrariesFoundElsewhereLoadFromTheDriversFolder) {
    folder_.AddDriver("Palumo/dup");
    folder_.AddDriver("Palumo/version");
    Plant(ProgramFolder(), "dup");
    // A Remote Desktop client has the system's version.dll loaded already.
    const HMODULE systemVersion = LoadLibraryA("version.dll");
    {
        PluginLibrary plugin(folder_.PluginPath());
        for (const std::string name : {"dup", "version"}) {
            EXPECT_EQ(plugin.Execute("Init|" + name + "|"), "OK") << name;
            EXPECT_EQ(plugin.Execute("Connect|"), "OK|true") << name;
        }
    }
    FreeLibrary(systemVersion);
    EXPECT_EQ(LoadedCanaries(), "");
}

TEST_F(DriverSearchTest, ADriverMissingFromTheDriversFolderIsNotLookedForAnywhereElse) {
    Plant(SystemFolder(), "syscanary");
    PlantOnPath("pathcanary");
    Plant(currentFolder_, "cwdcanary");
    CurrentFolder current(currentFolder_);
    PluginLibrary plugin(folder_.PluginPath());
    for (const std::string name : {"syscanary", "pathcanary", "cwdcanary"})
        EXPECT_EQ(plugin.Execute("Init|" + name + "|"), NotFound(name));
    EXPECT_EQ(LoadedCanaries(), "");
}

TEST_F(DriverSearchTest, DriveRelativeNamesAreRefusedAndLoadNothing) {
    Plant(currentFolder_, "cwdcanary");
    Plant("C:\\", "rootcanary");
    CurrentFolder current(currentFolder_);
    const std::string currentDrive = currentFolder_.root_name().string();
    PluginLibrary plugin(folder_.PluginPath());
    EXPECT_EQ(plugin.Execute("Init|" + currentDrive + "cwdcanary|"), kInvalidDriverName);
    EXPECT_EQ(plugin.Execute("Init|C:rootcanary|"), kInvalidDriverName);
    EXPECT_EQ(LoadedCanaries(), "");
}

// The process's library search folder ("" when none is set).
std::string DllDirectory() {
    char folder[MAX_PATH] = "";
    GetDllDirectoryA(sizeof folder, folder);
    return folder;
}

// Puts the driver "dependent" into the folder's drivers folder, without the library it imports.
void AddDependentDriver(const PluginFolder& folder) {
    const fs::path driver = folder.DriverPath("Palumo/dependent");
    fs::create_directories(driver.parent_path());
    fs::copy_file(PALUMO_DEPENDENT_DRIVER_PATH, driver);
}

TEST_F(DriverSearchTest, ADriverImportsTheLibrariesBesideIt) {
    AddDependentDriver(folder_);
    fs::copy_file(PALUMO_DRIVER_DEPENDENCY_PATH,
                  folder_.Native("/drivers/Palumo/driver_dependency.dll"));
    PluginLibrary plugin(folder_.PluginPath());
    EXPECT_EQ(plugin.Execute("Init|dependent|"), "OK");
    EXPECT_EQ(plugin.Execute("Connect|"), "OK|true");
}

TEST_F(DriverSearchTest, ALibraryADriverImportsIsNotLookedForInTheCurrentFolderOrOnPath) {
    AddDependentDriver(folder_);
    fs::copy_file(PALUMO_DRIVER_DEPENDENCY_PATH, currentFolder_ / "driver_dependency.dll");
    fs::copy_file(PALUMO_DRIVER_DEPENDENCY_PATH, fs::path(pathFolder_) / "driver_dependency.dll");
    SetEnvironmentVariableA(kLibraryPathVariable, (pathFolder_ + ";" + previousPath_).c_str());
    CurrentFolder current(currentFolder_);
    PluginLibrary plugin(folder_.PluginPath());
    EXPECT_EQ(plugin.Execute("Init|dependent|"), NotFound("dependent"));
}

TEST_F(DriverSearchTest, LoadingADriverLeavesTheLibrarySearchFolderAsItWas) {
    folder_.AddDriver("Palumo/recording");
    PluginLibrary plugin(folder_.PluginPath());
    for (const std::string& before : {std::string(), currentFolder_.string()}) {
        SetDllDirectoryA(before.empty() ? nullptr : before.c_str());
        EXPECT_EQ(plugin.Execute("Init|recording|"), "OK");
        EXPECT_EQ(plugin.Execute("Init|absent|"), NotFound("absent"));
        EXPECT_EQ(DllDirectory(), before);
    }
    SetDllDirectoryA(nullptr);
}

}  // namespace
