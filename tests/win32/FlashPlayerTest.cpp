// Player detection and version texts on the real system: stand-in DLLs that carry only version
// resources are registered in turn as the player's control in the test prefix's registry.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "VersionDlls.h"
#include "environment/FlashPlayer.h"

namespace {

// Remove deletes the whole tree under this class key, the server key included, so one call clears
// any earlier registration.
constexpr char kClassKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
// The tests register each DLL path as this subkey's unnamed value and expect
// IsFlashPlayerInstalled to follow it.
constexpr char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

// Any failure to open, including a refused access, counts as no key; the handle is only needed to
// prove the key is there.
bool KeyExists(const char* path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  ::RegCloseKey(key);
  return true;
}

// The buffer starts zeroed and one byte is kept back from the size, so the text always ends in a
// zero. A missing key or a value too long for the buffer gives nullopt, which counts as no
// registration.
std::optional<std::string> ServerPath() {
  char buffer[MAX_PATH * 2] = {};
  LONG size = sizeof buffer - 1;
  if (::RegQueryValueA(HKEY_CLASSES_ROOT, kServerKey, buffer, &size) != ERROR_SUCCESS) return std::nullopt;
  return std::string(buffer);
}

// The player registration of the test prefix, put back as it was when the test ends.
class PlayerRegistration {
public:
  // Both members are read before the test changes anything, so the destructor can rebuild the
  // registration from them.
  PlayerRegistration() : hadClass_(KeyExists(kClassKey)), saved_(ServerPath()) {}
  PlayerRegistration(const PlayerRegistration&) = delete;
  PlayerRegistration& operator=(const PlayerRegistration&) = delete;
  // Only the unnamed server value, written back as terminated text, or an empty class key is
  // rebuilt; any other values under the class key are not kept.
  ~PlayerRegistration() {
    Remove();
    if (saved_) Set(REG_SZ, *saved_ + '\0');
    else if (hadClass_) CreateClassKey();
  }

  // The result is ignored, so removing a registration that is not there is harmless.
  void Remove() { ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kClassKey); }

  // The unnamed value of the server key, with exactly these bytes.
  void Set(DWORD type, const std::string& data) {
    // Each write starts from an empty class key, so no value from an earlier case can remain
    // beside it.
    Remove();
    HKEY key = nullptr;
    // ASSERT_EQ in a void helper only returns from Set; the calling test goes on and fails at its
    // next check.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The byte count is data.size(), so the caller decides whether the terminating zero is stored;
    // the key is closed before the status is checked so a failure does not leave it open.
    const LONG status = ::RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                         static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
  }

  // The path plus its zero as REG_SZ; an empty path stores a single zero byte.
  void Register(const std::string& path) { Set(REG_SZ, path + '\0'); }

private:
  // A failure is ignored, since this runs only in the destructor's restore.
  void CreateClassKey() {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, kClassKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS)
      ::RegCloseKey(key);
  }

  bool hadClass_;
  std::optional<std::string> saved_;
};

// dll is the name given to versiondlls::Dll; version and shortVersion are the expected texts;
// installed is the expected result of IsFlashPlayerInstalled("9") while this DLL is registered.
struct StandIn {
  const char* dll;
  const char* version;
  const char* shortVersion;
  bool installed;  // for "9"
};

const StandIn kStandIns[] = {
    {"v9", "9.0.115.0", "9.0", true},          // at least, not strictly greater
    {"v8", "8.0.35.0", "8.0", false},
    {"v10", "10.3.183.7", "10.3", true},       // numeric comparison
    {"nodots", "10", "10", false},             // no dot, no major version
    {"blanks", "10. 0. 45. 2", "10. 0", true},
    {"noresource", "????", "????", false},
    {"nofileversion", "", "", false},
    // Without a translation table no string table can be named: empty, like a missing value.
    {"notranslation", "", "", false},
};

// A missing DLL would make the later tests fail for another reason; this names each absent file.
TEST(FlashPlayer, StandInDllsAreBuilt) {
  for (const auto& s : kStandIns) EXPECT_NE(::GetFileAttributesA(versiondlls::Dll(s.dll).c_str()), INVALID_FILE_ATTRIBUTES) << s.dll;
}

TEST(FlashPlayer, VersionTextsOfRealResources) {
  for (const auto& s : kStandIns) {
    const std::string dll = versiondlls::Dll(s.dll);
    EXPECT_EQ(GetFileVersionString(dll), s.version) << s.dll;
    EXPECT_EQ(GetShortVersionString(dll), s.shortVersion) << s.dll;
  }
  EXPECT_EQ(GetFileVersionString(versiondlls::Dll("missing")), "????");
}

TEST(FlashPlayer, EachStandInRegisteredAsThePlayer) {
  PlayerRegistration registration;
  for (const auto& s : kStandIns) {
    registration.Register(versiondlls::Dll(s.dll));
    EXPECT_EQ(IsFlashPlayerInstalled("9"), s.installed) << s.dll;
  }
  registration.Register(versiondlls::Dll("v10"));
  EXPECT_TRUE(IsFlashPlayerInstalled("10"));
  EXPECT_FALSE(IsFlashPlayerInstalled("11"));
  EXPECT_FALSE(IsFlashPlayerInstalled("ten"));
}

// Each step replaces the previous registration; the same path bytes count only when stored as a
// text type.
TEST(FlashPlayer, UnusableRegistrations) {
  PlayerRegistration registration;
  registration.Remove();
  EXPECT_FALSE(IsFlashPlayerInstalled("9")) << "no registration at all";

  registration.Register(versiondlls::TestProgramFolder() + "versiondlls\\Flash-missing.ocx");
  EXPECT_FALSE(IsFlashPlayerInstalled("9")) << "missing file";

  registration.Register("");
  EXPECT_FALSE(IsFlashPlayerInstalled("9")) << "empty path";

  registration.Register(versiondlls::TestProgramFolder() + "versiondlls");
  EXPECT_FALSE(IsFlashPlayerInstalled("9")) << "a folder";

  const std::string v9 = versiondlls::Dll("v9");
  registration.Set(REG_BINARY, v9 + '\0');
  EXPECT_FALSE(IsFlashPlayerInstalled("9")) << "value not text";

  registration.Set(REG_EXPAND_SZ, v9 + '\0');
  EXPECT_TRUE(IsFlashPlayerInstalled("9")) << "expandable text is text";
}

TEST(FlashPlayer, LauncherOwnVersion) {
  const std::string exe = versiondlls::LauncherExe();
  // ASSERT stops the test here, so the version checks never run against a missing file.
  ASSERT_NE(::GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES) << exe;
  EXPECT_EQ(GetFileVersionString(exe), "1.0.0.0");
  EXPECT_EQ(GetShortVersionString(exe), "1.0");
}

}  // namespace
