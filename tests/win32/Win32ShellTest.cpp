// The shell-folder operations for real.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "platform/Shell.h"
#include "platform/Text.h"

namespace {

// For each folder, the path built from the item-id list must equal the one SHGetFolderPathA gives
// and must name an existing folder.
TEST(Win32Shell, FoldersOfTheReaderDataHaveRealPaths) {
  for (int csidl : {CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_COMMON_APPDATA}) {
    platform::ItemIdList list;
    EXPECT_EQ(platform::SHGetSpecialFolderLocation(csidl, list), S_OK) << csidl;
    ASSERT_TRUE(list.Valid()) << csidl;
    std::string path;
    EXPECT_TRUE(platform::SHGetPathFromIDListA(list, path)) << csidl;
    char expected[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathA(nullptr, csidl, nullptr, 0, expected), S_OK) << csidl;
    // Wine gives the documents folder with a trailing separator; the folder is the same.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back() == '\\' ? path.substr(0, path.size() - 1) : path, expected) << csidl;
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << path;
  }
}

TEST(Win32Shell, UnknownFolderFailsAndHandsOutNoList) {
  platform::ItemIdList list;
  // Failure is any negative HRESULT, and the list stays invalid.
  EXPECT_LT(platform::SHGetSpecialFolderLocation(0x7F, list), 0);
  EXPECT_FALSE(list.Valid());
  std::string path = "unchanged";
  EXPECT_FALSE(platform::SHGetPathFromIDListA(list, path));
  // A failed lookup clears the output string instead of leaving its old content.
  EXPECT_EQ(path, "");
}

TEST(Win32Shell, LocationWithoutAFileSystemPath) {
  platform::ItemIdList list;
  // CSIDL_DRIVES is a shell location with no folder on disk behind it, so it yields a list but no
  // path.
  ASSERT_EQ(platform::SHGetSpecialFolderLocation(CSIDL_DRIVES, list), S_OK);
  std::string path = "unchanged";
  EXPECT_FALSE(platform::SHGetPathFromIDListA(list, path));
  EXPECT_EQ(path, "");
}

TEST(Win32Text, LeadBytesOfTheAnsiCodePage) {
  // Every one of the 256 byte values must agree with the system's answer for the current ANSI code
  // page.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(platform::IsDBCSLeadByte(static_cast<unsigned char>(b)),
              ::IsDBCSLeadByteEx(::GetACP(), static_cast<BYTE>(b)) != FALSE) << b;
  if (::GetACP() == 1252) {
    EXPECT_FALSE(platform::IsDBCSLeadByte(0x81));
  }
}

}  // namespace
