// Player detection and file version texts against the simulated registry and version resources.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "environment/FlashPlayer.h"
#include "environment/Registry.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersion.h"

namespace {

// The default value of this key under HKEY_CLASSES_ROOT names the file whose version is checked;
// the same key under another root is not read.
const std::string kPlayerKey = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
const std::string kControl = "C:\\Windows\\System32\\Macromed\\Flash\\Flash9e.ocx";
constexpr platform::DWORD kEnglishAnsi = 0x04E40409;  // language 0409, code page 04E4

// Stores the path as the key's default value, which has an empty name.
void RegisterPlayer(const std::string& path) {
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", path);
}

// Gives the file one translation, kEnglishAnsi, whose string table holds FileVersion; the file
// then exists, which the cases that never call AddFile rely on.
void GiveFileVersion(const std::string& path, const std::string& version) {
  sim::SetVersionResource(path, kEnglishAnsi, {{"CompanyName", "Stand-in"}, {"FileVersion", version}});
}

// --- File version texts --------------------------------------------------------------------

TEST(FileVersion, TextsOfTheFileVersionValue) {
  // The full text turns each comma into a dot and keeps spaces; the short text is what comes
  // before the second dot: "10, 0, 45, 2" becomes "10. 0. 45. 2" and "10. 0", ".." gives ".", and
  // a text without a dot stays whole.
  struct Case {
    std::string stored, full, shortText;
  };
  const Case cases[] = {
      {"9,0,115,0", "9.0.115.0", "9.0"},
      {"8.0.35.0", "8.0.35.0", "8.0"},
      {"10.3.183.7", "10.3.183.7", "10.3"},
      {"1.8.5.30", "1.8.5.30", "1.8"},
      {"10", "10", "10"},
      {"2.5", "2.5", "2.5"},
      {"10, 0, 45, 2", "10. 0. 45. 2", "10. 0"},
      {"1.2.", "1.2.", "1.2"},
      {"..", "..", "."},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Reset clears the previous case's resource before the next one is given.
    sim::Reset();
    GiveFileVersion("C:\\app.exe", c.stored);
    EXPECT_EQ(GetFileVersionString("C:\\app.exe"), c.full) << c.stored;
    EXPECT_EQ(GetShortVersionString("C:\\app.exe"), c.shortText) << c.stored;
  }
}

TEST(FileVersion, NoResourceOrUnreadableGivesQuestionMarks) {
  sim::AddFile("C:\\plain.dll", "");
  sim::SetVersionResourceUnreadable("C:\\locked.dll");
  for (const std::string path : {"C:\\plain.dll", "C:\\locked.dll", "C:\\missing.dll", "C:\\", ""}) {
    EXPECT_EQ(GetFileVersionString(path), "????") << path;
    EXPECT_EQ(GetShortVersionString(path), "????") << path;
  }
}

TEST(FileVersion, ResourceWithoutTheValueGivesEmptyText) {
  sim::SetVersionResource("C:\\noversion.dll", kEnglishAnsi, {{"ProductName", "x"}});
  // A translation whose string table is missing.
  sim::SetVersionResource("C:\\otherkey.dll", sim::VersionResource{{kEnglishAnsi}, {{"041104B0", {{"FileVersion", "3.0"}}}}});
  // No translation table at all: the resource exists, its version cannot be named.
  sim::SetVersionResource("C:\\notable.dll", sim::VersionResource{{}, {{"040904E4", {{"FileVersion", "3.0"}}}}});
  for (const std::string path : {"C:\\noversion.dll", "C:\\otherkey.dll", "C:\\notable.dll"}) {
    EXPECT_EQ(GetFileVersionString(path), "") << path;
    EXPECT_EQ(GetShortVersionString(path), "") << path;
  }
}

// Only the first translation is used: 0x04B0040C gives language 040C in the low word and code page
// 04B0 in the high word, so the key is 040C04B0, and the 5.0 table of the second translation is
// never read.
TEST(FileVersion, FirstTranslationNamesTheStringTable) {
  // Unicode code page 04B0 and a lower-case language digit: the key is upper-case hex.
  sim::SetVersionResource("C:\\a.dll", sim::VersionResource{{0x04B0040C, kEnglishAnsi},
                                                            {{"040C04B0", {{"FileVersion", "4,1,0,0"}}},
                                                             {"040904E4", {{"FileVersion", "5.0"}}}}});
  EXPECT_EQ(GetFileVersionString("C:\\a.dll"), "4.1.0.0");
  // Each half keeps four hex digits: language 007F and code page 0000 give the key 007F0000.
  sim::SetVersionResource("C:\\b.dll", 0x0000007F, {{"FileVersion", "6.0"}});
  EXPECT_EQ(GetFileVersionString("C:\\b.dll"), "6.0");  // key 007F0000
}

TEST(FileVersion, OwnProgram) {
  GiveFileVersion("C:\\Book\\pagewickvantro.exe", "1.8.5.30");
  EXPECT_EQ(GetFileVersionString("C:\\Book\\pagewickvantro.exe"), "1.8.5.30");
  // The simulated volume finds the file whatever the case and slash form of the path.
  EXPECT_EQ(GetShortVersionString("c:/book/PAGEWICKVANTRO.EXE"), "1.8");
}

// QueryVersionValue returns a pointer to the value inside the caller's loaded resource, or nullptr
// when the path and name lead nowhere.
TEST(QueryVersionValue, JoinsPathAndNameAndFindsValuesInTheResource) {
  GiveFileVersion("C:\\x.dll", "7.0");
  platform::DWORD handle = 0;
  const platform::DWORD size = platform::GetFileVersionInfoSizeA("C:\\x.dll", &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> resource(size + 2, '\0');
  ASSERT_TRUE(platform::GetFileVersionInfoA("C:\\x.dll", handle, size, resource.data()));

  // The literal holds doubled separators on both sides of VarFileInfo, and the lookup still
  // succeeds.
  const void* translation = QueryVersionValue(resource.data(), "\\\\VarFileInfo\\\\", "Translation");
  ASSERT_NE(translation, nullptr);
  const char* begin = resource.data();
  // The pointer lies within the buffer, so the value is read in place and not copied out.
  EXPECT_GE(static_cast<const char*>(translation), begin);
  EXPECT_LT(static_cast<const char*>(translation), begin + resource.size());
  platform::DWORD entry = 0;
  // The first four bytes of the translation array are the language and code page as one value,
  // language in the low word.
  std::memcpy(&entry, translation, 4);
  EXPECT_EQ(entry, kEnglishAnsi);

  // A lower-case key and value name still find the entry.
  const void* version = QueryVersionValue(resource.data(), "\\StringFileInfo\\040904e4\\", "fileversion");
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(static_cast<const char*>(version), "7.0");
  // ProductVersion was never given to this file, so there is nothing to find.
  EXPECT_EQ(QueryVersionValue(resource.data(), "\\StringFileInfo\\040904E4\\", "ProductVersion"), nullptr);
  EXPECT_EQ(QueryVersionValue(resource.data(), "\\VarFileInfo\\", "Nothing"), nullptr);
}

// --- Player detection ----------------------------------------------------------------------

TEST(IsFlashPlayerInstalled, ByTheMajorVersionOfTheRegisteredFile) {
  // The version text, commas turned into dots, must contain a dot, and the text before the first
  // dot and minMajor must each be a whole signed decimal that fits the range; then installed means
  // major at least minMajor, so "10" against "9" is compared as numbers, not text.
  struct Case {
    std::string version, minMajor;
    bool installed;
  };
  const Case cases[] = {
      {"9,0,115,0", "9", true},        // at least, not strictly greater
      {"8.0.35.0", "9", false},
      {"10.3.183.7", "9", true},       // numeric, not text, comparison
      {"10,0,45,2", "10", true},
      {"10.3.183.7", "11", false},
      {"10", "9", false},              // no dot: no major version
      {"10, 0, 45, 2", "9", true},
      {"", "9", false},
      {".1.2", "0", false},             // empty major
      {"x.1.2", "0", false},
      {"9a.0", "9", false},
      {" 9.0", "9", false},
      {"+9.0", "9", true},
      {"-1.0", "-2", true},
      {"99999999999.0", "9", false},   // out of range
      {"9.0", "", false},
      {"9.0", "nine", false},
      {"9.0", "9.0", false},
      {"9.0", "0x9", false},
      {"9.0", "+-9", false},
      {"9.0", "+9", true},
      {"9.0", "-9", true},
      {"10. 0. 1", "0000000000000009", true},  // leading zeros: still a number in range
      {"00000000000010.0", "9", true},
  };
  for (const auto& c : cases) {
    sim::Reset();
    GiveFileVersion(kControl, c.version);
    RegisterPlayer(kControl);
    EXPECT_EQ(IsFlashPlayerInstalled(c.minMajor), c.installed) << c.version << " / " << c.minMajor;
    // Every registry key opened during a check is closed again, on success and on failure alike.
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);
  }
}

TEST(IsFlashPlayerInstalled, UnusableRegistrations) {
  struct Case {
    const char* what;
    // The arrangements are lambdas without captures, which convert to this plain function pointer.
    void (*arrange)();
  };
  const Case cases[] = {
      {"nothing registered", [] {}},
      {"class key without its server key",
       [] { sim::AddRegistryKey(platform::HKEY_CLASSES_ROOT, "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}"); }},
      {"server key without a value", [] { sim::AddRegistryKey(platform::HKEY_CLASSES_ROOT, kPlayerKey); }},
      {"only a named value",
       [] { sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, kPlayerKey, "ThreadingModel", kControl); }},
      {"value not text",
       [] { sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", platform::REG_DWORD, "\x09\0\0\0"); }},
      {"binary value holding the path",
       [] { sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", platform::REG_BINARY, kControl + '\0'); }},
      {"empty path", [] { RegisterPlayer(""); }},
      {"registered under another root",
       [] { sim::SetRegistryString(platform::HKEY_LOCAL_MACHINE, kPlayerKey, "", kControl); }},
      {"path of a folder", [] { RegisterPlayer("C:\\Windows\\System32\\Macromed\\Flash"); }},
      {"file without a version resource", [] {
         sim::AddFile(kControl, "");
         RegisterPlayer(kControl);
       }},
      {"file without a FileVersion", [] {
         sim::SetVersionResource(kControl, kEnglishAnsi, {{"ProductName", "Shockwave Flash"}});
         RegisterPlayer(kControl);
       }},
  };
  for (const auto& c : cases) {
    sim::Reset();
    // A well-versioned control lies in the same folder in every case, so a true answer could only
    // come from looking beyond the registered path.
    GiveFileVersion("C:\\Windows\\System32\\Macromed\\Flash\\other.ocx", "10.0.0.0");
    c.arrange();
    EXPECT_FALSE(IsFlashPlayerInstalled("9")) << c.what;
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u) << c.what;
  }
}

TEST(IsFlashPlayerInstalled, MissingFileIsNotAskedForItsVersion) {
  // The registered file does not exist.
  RegisterPlayer(kControl);
  EXPECT_FALSE(IsFlashPlayerInstalled("9"));
  // The version size is never queried for a missing file.
  EXPECT_EQ(sim::VersionInfoSizeQueries(), 0u);
  EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);
}

TEST(IsFlashPlayerInstalled, PathTextEndsAtItsFirstNullAndExpandableTextIsRead) {
  GiveFileVersion(kControl, "9.0.115.0");
  // The text of the default value ends at its first null, so the trailing bytes are ignored.
  sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", platform::REG_SZ, kControl + '\0' + "junk");
  EXPECT_TRUE(IsFlashPlayerInstalled("9"));
  // A value stored without a terminating null is still read whole.
  sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", platform::REG_SZ, kControl);  // no null
  EXPECT_TRUE(IsFlashPlayerInstalled("9"));
  // Expandable text is accepted as well; only text types are, as the binary and number cases above
  // show.
  sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", platform::REG_EXPAND_SZ, kControl + '\0');
  EXPECT_TRUE(IsFlashPlayerInstalled("9"));
  EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);
}

TEST(IsFlashPlayerInstalled, KeyAndValueNamesAreCaseBlind) {
  GiveFileVersion(kControl, "9.0.115.0");
  // Key path parts in mixed case still find the key.
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "clsid\\{d27cdb6e-ae6d-11CF-96b8-444553540000}\\INPROCSERVER32", "",
                         kControl);
  EXPECT_TRUE(IsFlashPlayerInstalled("9"));
}

// --- The registry reader ---------------------------------------------------------------------

TEST(TRegistry, ReadsTextValuesAndClosesItsKey) {
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "A\\B", "", "default");
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "A\\B", "Named", "named");
  sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, "A\\B", "Number", platform::REG_DWORD, "\x01\0\0\0");
  sim::SetRegistryValue(platform::HKEY_CLASSES_ROOT, "A\\B", "Empty", platform::REG_SZ, "");
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "A\\B\\C", "", "nested");
  {
    // The reader starts at HKEY_CURRENT_USER, so the key made under HKEY_CLASSES_ROOT is not seen
    // until the root is changed; KeyExists leaves no key open.
    TRegistry registry(platform::KEY_READ);
    EXPECT_EQ(registry.RootKey(), platform::HKEY_CURRENT_USER);
    EXPECT_FALSE(registry.KeyExists("A\\B"));
    registry.SetRootKey(platform::HKEY_CLASSES_ROOT);
    EXPECT_TRUE(registry.KeyExists("A\\B"));
    EXPECT_TRUE(registry.KeyExists("a\\b\\c"));
    EXPECT_FALSE(registry.KeyExists("A\\X"));
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);

    // With no key open, reading gives an empty string instead of raising.
    EXPECT_EQ(registry.ReadString(""), "");  // no key open
    ASSERT_TRUE(registry.OpenKey("A\\B"));
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 1u);
    // A missing value and an empty one both read as an empty string, value names match whatever
    // their case, and a number value raises ERegistryException.
    EXPECT_EQ(registry.ReadString(""), "default");
    EXPECT_EQ(registry.ReadString("named"), "named");
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_EQ(registry.ReadString("Empty"), "");
    EXPECT_THROW(registry.ReadString("Number"), ERegistryException);

    // Relative to the open key, or to the root with a leading separator.
    ASSERT_TRUE(registry.OpenKey("C"));
    // Opening C relative to A\B closes the previous key, so one key stays open.
    EXPECT_EQ(registry.ReadString(""), "nested");
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 1u);
    ASSERT_TRUE(registry.OpenKey("\\A\\B"));
    EXPECT_EQ(registry.ReadString(""), "default");
    // A failed open leaves the previously opened key in use.
    EXPECT_FALSE(registry.OpenKey("Missing"));
    EXPECT_EQ(registry.ReadString(""), "default");  // the open key stays
    registry.CloseKey();
    EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);
    // This key is left open on purpose for the destructor to close.
    ASSERT_TRUE(registry.OpenKey("A"));
  }
  EXPECT_EQ(sim::OpenRegistryKeyCount(), 0u);  // closed by the destructor
}

TEST(TRegistry, AccessRightsArePassedOn) {
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "A", "", "x");
  // The rights given to the constructor are used when a key is opened, so asking for all access
  // fails where reading succeeds.
  TRegistry writer(platform::KEY_ALL_ACCESS);
  writer.SetRootKey(platform::HKEY_CLASSES_ROOT);
  EXPECT_FALSE(writer.OpenKey("A"));  // the simulated registry is read-only to the program
  TRegistry reader(platform::KEY_READ);
  reader.SetRootKey(platform::HKEY_CLASSES_ROOT);
  EXPECT_TRUE(reader.OpenKey("A"));
}

// --- The simulated platform operations -------------------------------------------------------

TEST(SimRegistry, QueryValueProtocol) {
  // The size counts the terminating null, so "abc" reports 4, and value names match whatever their
  // case.
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, "K", "v", "abc");
  platform::HKEY key = 0;
  ASSERT_EQ(platform::RegOpenKeyExA(platform::HKEY_CLASSES_ROOT, "K", 0, platform::KEY_READ, key), 0);
  platform::DWORD type = 0, size = 0;
  // With no data buffer, the call still reports the type and needed size.
  EXPECT_EQ(platform::RegQueryValueExA(key, "V", &type, nullptr, &size), 0);
  EXPECT_EQ(type, platform::REG_SZ);
  EXPECT_EQ(size, 4u);
  std::uint8_t small[2] = {};
  size = sizeof small;
  // A buffer too small gives ERROR_MORE_DATA and puts the needed size back in size.
  EXPECT_EQ(platform::RegQueryValueExA(key, "v", &type, small, &size), static_cast<platform::LSTATUS>(platform::ERROR_MORE_DATA));
  EXPECT_EQ(size, 4u);
  std::uint8_t data[8] = {};
  size = sizeof data;
  EXPECT_EQ(platform::RegQueryValueExA(key, "v", nullptr, data, &size), 0);
  EXPECT_EQ(size, 4u);
  EXPECT_STREQ(reinterpret_cast<const char*>(data), "abc");
  EXPECT_EQ(platform::RegQueryValueExA(key, "w", nullptr, nullptr, &size), static_cast<platform::LSTATUS>(platform::ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(platform::RegCloseKey(key), 0);
  // A handle closed once is invalid for a second close and for any later query.
  EXPECT_EQ(platform::RegCloseKey(key), static_cast<platform::LSTATUS>(platform::ERROR_INVALID_HANDLE));
  EXPECT_EQ(platform::RegQueryValueExA(key, "v", nullptr, nullptr, &size), static_cast<platform::LSTATUS>(platform::ERROR_INVALID_HANDLE));
}

TEST(SimVersion, SizeAndLoadSetTheLastError) {
  sim::AddFile("C:\\plain.dll", "");
  GiveFileVersion("C:\\v.dll", "1.0");
  struct Case {
    std::string path;
    bool hasResource;
    platform::DWORD error;
  };
  const Case cases[] = {
      {"C:\\v.dll", true, platform::ERROR_SUCCESS},
      {"C:\\plain.dll", false, platform::ERROR_RESOURCE_DATA_NOT_FOUND},
      {"C:\\missing.dll", false, platform::ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // The last error is filled with a marker first, so each check proves the call set it, even
    // ERROR_SUCCESS on success.
    platform::SetLastError(12345);
    platform::DWORD handle = 99;
    const platform::DWORD size = platform::GetFileVersionInfoSizeA(c.path, &handle);
    EXPECT_EQ(size != 0, c.hasResource) << c.path;
    // The handle comes back as 0 whether or not a resource exists.
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(platform::GetLastError(), c.error) << c.path;
    // The sixteen extra bytes give the loading call a nonzero buffer in the failing cases too.
    std::vector<char> buffer(size + 16);
    platform::SetLastError(12345);
    EXPECT_EQ(platform::GetFileVersionInfoA(c.path, 0, static_cast<platform::DWORD>(buffer.size()), buffer.data()),
              c.hasResource) << c.path;
    EXPECT_EQ(platform::GetLastError(), c.error) << c.path;
  }
}

}  // namespace
