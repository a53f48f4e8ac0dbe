/*
 * Wraps the platform registry calls in a reader holding a root and at most one open handle, which
 * SetRootKey, OpenKey, CloseKey and the destructor release. Base resolves each path against the
 * open key or the root, so the key that a later OpenKey or KeyExists reaches depends on earlier
 * opens.
 */
#include "environment/Registry.h"

#include <vector>

using platform::DWORD;
using platform::ERROR_MORE_DATA;
using platform::ERROR_SUCCESS;
using platform::HKEY;

TRegistry::TRegistry(DWORD access) : access_(access), root_(platform::HKEY_CURRENT_USER) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

HKEY TRegistry::Base(const std::string& key, std::string& relative) const {
  // A leading "\" anchors the path at the root even while a key is open: "\Software" opens
  // "Software" under root_.
  if (!key.empty() && key[0] == '\\') {
    relative = key.substr(1);
    return root_;
  }
  relative = key;
  return current_ ? current_ : root_;
}

bool TRegistry::KeyExists(const std::string& key) {
  std::string relative;
  const HKEY base = Base(key, relative);
  HKEY probe = 0;
  if (platform::RegOpenKeyExA(base, relative, 0, access_, probe) != ERROR_SUCCESS) return false;
  platform::RegCloseKey(probe);
  return true;
}

bool TRegistry::OpenKey(const std::string& key) {
  std::string relative;
  const HKEY base = Base(key, relative);
  HKEY opened = 0;
  if (platform::RegOpenKeyExA(base, relative, 0, access_, opened) != ERROR_SUCCESS) return false;
  // The old key is closed only after the new open succeeds, since the relative path was resolved
  // against it; a failed open leaves the old key open.
  CloseKey();
  current_ = opened;
  return true;
}

std::string TRegistry::ReadString(const std::string& name) {
  DWORD type = 0;
  DWORD size = 0;
  if (platform::RegQueryValueExA(current_, name, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  if (type != platform::REG_SZ && type != platform::REG_EXPAND_SZ)
    throw ERegistryException("Invalid data type for '" + name + "'");
  // The value may grow between the two calls; ask again with the size reported then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // One spare zero byte keeps the text terminated when the stored data has no null of its own;
    // the scan below also stops at got.
    std::vector<std::uint8_t> data(static_cast<size_t>(size) + 1, 0);
    DWORD got = size;
    const auto status = platform::RegQueryValueExA(current_, name, &type, data.data(), &got);
    if (status == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    if (type != platform::REG_SZ && type != platform::REG_EXPAND_SZ)
      throw ERegistryException("Invalid data type for '" + name + "'");
    const char* text = reinterpret_cast<const char*>(data.data());
    size_t length = 0;
    while (length < got && text[length] != '\0') ++length;
    return std::string(text, length);
  }
  throw ERegistryException("Failed to get data for '" + name + "'");
}

void TRegistry::CloseKey() {
  if (current_) platform::RegCloseKey(current_);
  current_ = 0;
}
