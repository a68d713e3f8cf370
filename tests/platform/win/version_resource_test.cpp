// The DLL's version resource, as Explorer and installers read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palumo_version.h"

namespace {

// Reads one named string from the version data's 040904B0 string table, or "(none)" when it is
// absent; the reported length counts a terminating NUL, which is dropped, and a zero length gives
// an empty string.
std::string StringValue(const std::vector<char>& info, const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(none)";
    return std::string(value, length > 0 ? length - 1 : 0);
}

TEST(VersionResource, NamesTheProductAndCarriesTheBuildsVersion) {
    DWORD ignored = 0;
    // The handle output of the size query is not used; a size of zero means the built DLL carries
    // no version resource.
    const DWORD size = GetFileVersionInfoSizeA(PALUMO_PLUGIN_PATH, &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(PALUMO_PLUGIN_PATH, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path gives the fixed block: major and minor are the high and low words of the MS
    // half, and patch is the high word of the LS half, whose low word is not checked.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), PALUMO_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), PALUMO_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), PALUMO_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    EXPECT_EQ(StringValue(info, "ProductName"), "PalumoClientDriver");
    EXPECT_EQ(StringValue(info, "ProductVersion"), PALUMO_VERSION);
    EXPECT_EQ(StringValue(info, "FileVersion"), PALUMO_VERSION);
    EXPECT_EQ(StringValue(info, "OriginalFilename"), "PalumoClientDriver.dll");
    EXPECT_EQ(StringValue(info, "LegalCopyright"), PALUMO_COPYRIGHT);
}

}  // namespace
