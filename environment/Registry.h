// A small registry reader in the manner of the VCL's TRegistry: one root key, at most one open
// key, closed again when the object goes.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/Registry.h"

class ERegistryException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TRegistry {
public:
  // The root starts as HKEY_CURRENT_USER; every key is opened with the given access rights.
  explicit TRegistry(platform::DWORD access);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  platform::HKEY RootKey() const { return root_; }
  // Changing the root closes the open key.
  void SetRootKey(platform::HKEY root);
  platform::HKEY CurrentKey() const { return current_; }

  // Key paths are relative to the open key, or to the root when none is open or the path starts
  // with "\".
  bool KeyExists(const std::string& key);
  // Opens an existing key (never creates one) and makes it the open key.
  bool OpenKey(const std::string& key);
  // A text value of the open key ("" names the unnamed value), up to its first null. Empty when
  // the value is missing; raises ERegistryException when it is not text or cannot be read.
  std::string ReadString(const std::string& name);
  void CloseKey();

private:
  platform::HKEY Base(const std::string& key, std::string& relative) const;

  platform::DWORD access_;
  platform::HKEY root_;
  platform::HKEY current_ = 0;
};
