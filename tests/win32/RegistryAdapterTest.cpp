// The registry operations on the real system, in a key of the test's own below HKEY_CURRENT_USER.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace {

// The process id in the key name keeps test runs that overlap from sharing or deleting each
// other's key under HKEY_CURRENT_USER.
const std::string kTestKey = "Software\\pwv-registry-test-" + std::to_string(::GetCurrentProcessId());

// Reinterprets the Win32 handle's bits as the adapter's handle type, so predefined roots keep
// their system values, as the end of OpenKey checks.
platform::HKEY Platform(HKEY key) { return reinterpret_cast<platform::HKEY>(key); }

class RegistryAdapter : public testing::Test {
protected:
  void SetUp() override {
    HKEY key = nullptr;
    // Creating the Sub path first also creates kTestKey as its parent, so the second create opens
    // an existing key and only adds values.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, (kTestKey + "\\Sub").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The length 17 takes the 15 characters, the written NUL and the literal's own terminator, so
    // the stored default value ends in two zero bytes that the query must return unchanged.
    Put(key, nullptr, REG_SZ, std::string("C:\\x\\player.ocx\0", 17));
    Put(key, "Text", REG_SZ, std::string("abc\0", 4));
    // The DWORD 42 as four bytes, least significant first.
    Put(key, "Number", REG_DWORD, std::string("\x2A\0\0\0", 4));
    // A string value of zero bytes, with no terminating NUL, to check a size of 0.
    Put(key, "Empty", REG_SZ, "");
    ::RegCloseKey(key);
  }
  // SHDeleteKeyA removes the key together with its Sub subkey, which RegDeleteKeyA alone would
  // refuse.
  void TearDown() override { ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestKey.c_str()); }

  // A failed ASSERT here ends only Put, so SetUp goes on writing the remaining values.
  static void Put(HKEY key, const char* name, DWORD type, const std::string& data) {
    ASSERT_EQ(::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
};

TEST_F(RegistryAdapter, OpenKey) {
  struct Case {
    platform::HKEY root;
    std::string path;
    platform::DWORD access;
    platform::LSTATUS status;
  };
  const Case cases[] = {
      {Platform(HKEY_CURRENT_USER), kTestKey, KEY_READ, ERROR_SUCCESS},
      {Platform(HKEY_CURRENT_USER), kTestKey + "\\sub", KEY_READ, ERROR_SUCCESS},  // case-blind
      {Platform(HKEY_CURRENT_USER), kTestKey + "\\Missing", KEY_READ, ERROR_FILE_NOT_FOUND},
      {Platform(HKEY_CLASSES_ROOT), "CLSID", KEY_READ, ERROR_SUCCESS},
      {Platform(HKEY_CLASSES_ROOT), "CLSID\\{00000000-0000-0000-0000-00000000F00D}", KEY_READ, ERROR_FILE_NOT_FOUND},
      {0, "Software", KEY_READ, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Seeded nonzero so the failing cases show that the adapter clears the key to 0.
    platform::HKEY key = 12345;
    EXPECT_EQ(platform::RegOpenKeyExA(c.root, c.path, 0, c.access, key), c.status) << c.path;
    if (c.status == ERROR_SUCCESS) {
      EXPECT_NE(key, 0u);
      EXPECT_EQ(platform::RegCloseKey(key), ERROR_SUCCESS);
    } else {
      EXPECT_EQ(key, 0u) << c.path;
    }
  }
  // The platform's value of the predefined root is the system's.
  EXPECT_EQ(Platform(HKEY_CLASSES_ROOT), static_cast<platform::HKEY>(0x80000000u));
}

TEST_F(RegistryAdapter, QueryValue) {
  platform::HKEY key = 0;
  ASSERT_EQ(platform::RegOpenKeyExA(Platform(HKEY_CURRENT_USER), kTestKey, 0, KEY_READ, key), ERROR_SUCCESS);

  struct Case {
    const char* name;
    platform::LSTATUS status;
    platform::DWORD type;
    std::string data;
  };
  const Case cases[] = {
      {"", ERROR_SUCCESS, REG_SZ, std::string("C:\\x\\player.ocx\0", 17)},
      {"TEXT", ERROR_SUCCESS, REG_SZ, std::string("abc\0", 4)},
      {"Number", ERROR_SUCCESS, REG_DWORD, std::string("\x2A\0\0\0", 4)},
      {"Empty", ERROR_SUCCESS, REG_SZ, ""},
      {"Missing", ERROR_FILE_NOT_FOUND, 0, ""},
  };
  for (const auto& c : cases) {
    // The size first, then the data.
    platform::DWORD type = 77, size = 0;
    // A null data pointer asks only for type and size; the type is seeded with 77 so the test can
    // tell it was written.
    EXPECT_EQ(platform::RegQueryValueExA(key, c.name, &type, nullptr, &size), c.status) << c.name;
    if (c.status != ERROR_SUCCESS) continue;
    EXPECT_EQ(type, c.type) << c.name;
    // GE, not EQ: the reported size may exceed the bytes stored.
    EXPECT_GE(size, c.data.size()) << c.name;
    // Four spare bytes filled with 0x7F make any write beyond the value's length visible, since
    // got must then cut the result to exactly the stored bytes.
    std::string buffer(size + 4, '\x7F');
    platform::DWORD got = static_cast<platform::DWORD>(buffer.size());
    EXPECT_EQ(platform::RegQueryValueExA(key, c.name, &type, reinterpret_cast<std::uint8_t*>(buffer.data()), &got),
              ERROR_SUCCESS)
        << c.name;
    EXPECT_EQ(buffer.substr(0, got), c.data) << c.name;
  }

  // A buffer too small.
  std::uint8_t small[2] = {};
  platform::DWORD size = sizeof small;
  // Two bytes cannot hold "abc" and its NUL, so the call fails and reports the 4 bytes needed.
  EXPECT_EQ(platform::RegQueryValueExA(key, "Text", nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);

  EXPECT_EQ(platform::RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryAdapter, CloseKey) {
  platform::HKEY key = 0;
  ASSERT_EQ(platform::RegOpenKeyExA(Platform(HKEY_CURRENT_USER), kTestKey, 0, KEY_READ, key), ERROR_SUCCESS);
  EXPECT_EQ(platform::RegCloseKey(key), ERROR_SUCCESS);
  // The handle is no longer valid after the first close, so a second close fails.
  EXPECT_EQ(platform::RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(platform::RegCloseKey(Platform(HKEY_CLASSES_ROOT)), ERROR_SUCCESS);  // predefined keys
}

}  // namespace
