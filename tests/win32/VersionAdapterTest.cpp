// The version resource operations on the real system, over the stand-in DLLs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VersionDlls.h"
#include "platform/Version.h"

namespace {

TEST(VersionAdapter, SizeAndLoad) {
  struct Case {
    std::string path;
    bool hasResource;
    DWORD error;  // last error on failure
  };
  const Case cases[] = {
      {versiondlls::Dll("v9"), true, 0},
      {versiondlls::LauncherExe(), true, 0},
      {versiondlls::Dll("noresource"), false, ERROR_RESOURCE_DATA_NOT_FOUND},  // no resources at all
      {versiondlls::Dll("missing"), false, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // handle and the last error start at values the call must overwrite, so the checks show it
    // wrote them; handle ends as 0 in every case.
    platform::DWORD handle = 99;
    ::SetLastError(0xDEAD);
    const platform::DWORD size = platform::GetFileVersionInfoSizeA(c.path, &handle);
    EXPECT_EQ(size != 0, c.hasResource) << c.path;
    EXPECT_EQ(handle, 0u) << c.path;
    if (!c.hasResource) {
      EXPECT_EQ(::GetLastError(), c.error) << c.path;
    }

    // The buffer is two bytes larger than the reported size, so even a failed size of 0 leaves a
    // buffer to pass.
    std::vector<char> buffer(size + 2, '\0');
    ::SetLastError(0xDEAD);
    EXPECT_EQ(platform::GetFileVersionInfoA(c.path, 0, static_cast<platform::DWORD>(buffer.size()), buffer.data()),
              c.hasResource)
        << c.path;
    if (!c.hasResource) {
      EXPECT_EQ(::GetLastError(), c.error) << c.path;
    }
  }
}

// Returns an empty vector when either call fails, so callers only need to test empty().
std::vector<char> Load(const std::string& path) {
  const platform::DWORD size = platform::GetFileVersionInfoSizeA(path, nullptr);
  std::vector<char> buffer(size + 2, '\0');
  if (!size || !platform::GetFileVersionInfoA(path, 0, size, buffer.data())) buffer.clear();
  return buffer;
}

TEST(VersionAdapter, QueryValue) {
  const std::vector<char> resource = Load(versiondlls::Dll("blanks"));
  ASSERT_FALSE(resource.empty());
  struct Case {
    const char* subBlock;
    bool found;
    std::string text;  // for string values
  };
  const Case cases[] = {
      {"\\VarFileInfo\\Translation", true, ""},
      {"\\\\VarFileInfo\\\\Translation", true, ""},  // empty components are skipped
      {"\\varfileinfo\\TRANSLATION", true, ""},
      {"\\StringFileInfo\\040904E4\\FileVersion", true, "10, 0, 45, 2"},
      {"\\\\StringFileInfo\\\\040904E4\\\\FileVersion", true, "10, 0, 45, 2"},
      {"\\StringFileInfo\\040904e4\\fileversion", true, "10, 0, 45, 2"},
      {"\\StringFileInfo\\040904E4\\ProductName", true, "Version stand-in"},
      {"\\StringFileInfo\\040904E4\\Missing", false, ""},
      {"\\StringFileInfo\\041104B0\\FileVersion", false, ""},
      {"\\VarFileInfo\\Missing", false, ""},
  };
  // Names match without case, and doubled backslashes are skipped. A string value's length counts
  // its characters plus the null: "10, 0, 45, 2" has 12 characters, so 13. The translation value
  // is four bytes, read as one DWORD.
  for (const auto& c : cases) {
    const void* value = nullptr;
    platform::UINT length = 0;
    EXPECT_EQ(platform::VerQueryValueA(resource.data(), c.subBlock, &value, &length), c.found) << c.subBlock;
    if (!c.found) {
      // A failed lookup leaves value null.
      EXPECT_EQ(value, nullptr) << c.subBlock;
      continue;
    }
    ASSERT_NE(value, nullptr) << c.subBlock;
    EXPECT_GT(length, 0u) << c.subBlock;
    if (!c.text.empty()) {
      EXPECT_EQ(std::string(static_cast<const char*>(value)), c.text) << c.subBlock;
      EXPECT_EQ(length, c.text.size() + 1) << c.subBlock;  // characters with the null
    } else {
      EXPECT_EQ(length, 4u) << c.subBlock;
      platform::DWORD entry = 0;
      std::memcpy(&entry, value, 4);
      EXPECT_EQ(entry, 0x04E40409u) << c.subBlock;
    }
  }

  // A resource without a translation block fails that lookup, while its string table still
  // answers.
  const std::vector<char> bare = Load(versiondlls::Dll("notranslation"));
  ASSERT_FALSE(bare.empty());
  const void* value = nullptr;
  platform::UINT length = 0;
  EXPECT_FALSE(platform::VerQueryValueA(bare.data(), "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_TRUE(platform::VerQueryValueA(bare.data(), "\\StringFileInfo\\040904E4\\FileVersion", &value, &length));
}

}  // namespace
