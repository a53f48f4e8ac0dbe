// The simulated registry: a tree of keys per predefined root, and handles to open keys.
#include "platform/sim/SimRegistry.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/sim/Sim.h"
#include "platform/sim/SimText.h"

using namespace platform;

namespace {

// data holds the raw bytes that RegQueryValueExA copies out; strings set through SetRegistryString
// carry their terminating null.
struct Value {
  DWORD type = REG_NONE;
  std::string data;
};

struct Key {
  std::map<std::string, std::unique_ptr<Key>> subKeys;  // key: upper-cased name
  std::map<std::string, Value> values;                  // key: upper-cased name
};

struct Registry {
  // roots are created on first use; open maps each handle handed out to its key, and predefined
  // roots never enter it.
  std::map<HKEY, Key> roots;
  std::map<HKEY, Key*> open;
  HKEY nextHandle = 0x1000;
};

Registry reg;

void ResetRegistry() { reg = Registry{}; }
sim::ResetHook hook(&ResetRegistry);

bool IsPredefined(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// Splits on backslashes and drops empty parts, so leading, trailing and doubled separators are
// ignored: "\Software\\App\" gives SOFTWARE and APP, and "" gives nothing.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> out;
  std::string part;
  // The appended separator flushes the last part.
  for (char c : path + "\\") {
    if (c != '\\') {
      part += c;
    } else if (!part.empty()) {
      out.push_back(sim::AnsiUpperCase(part));
      part.clear();
    }
  }
  return out;
}

// A predefined root always resolves, being created when missing; an unknown or closed handle gives
// null.
Key* Base(HKEY key) {
  if (IsPredefined(key)) return &reg.roots[key];
  auto it = reg.open.find(key);
  return it == reg.open.end() ? nullptr : it->second;
}

// Walks from the root, making each missing key along the path; existing keys and their values stay
// as they are.
Key& Create(HKEY root, const std::string& keyPath) {
  Key* key = &reg.roots[root];
  for (const auto& name : Components(keyPath)) {
    auto& slot = key->subKeys[name];
    if (!slot) slot = std::make_unique<Key>();
    key = slot.get();
  }
  return *key;
}

}  // namespace

namespace sim {

void AddRegistryKey(HKEY root, const std::string& keyPath) { Create(root, keyPath); }

void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::string& data) {
  Create(root, keyPath).values[AnsiUpperCase(valueName)] = Value{type, data};
}

void SetRegistryString(HKEY root, const std::string& keyPath, const std::string& valueName,
                       const std::string& text) {
  SetRegistryValue(root, keyPath, valueName, REG_SZ, text + '\0');
}

std::size_t OpenRegistryKeyCount() { return reg.open.size(); }

}  // namespace sim

namespace platform {

// result is zeroed first so every failure leaves 0. An invalid handle is reported before a denied
// right. An empty subKey opens the base key itself, and every success takes a new handle, even for
// a key that is already open.
LSTATUS RegOpenKeyExA(HKEY key, const std::string& subKey, DWORD, DWORD samDesired, HKEY& result) {
  result = 0;
  Key* at = Base(key);
  if (!at) return ERROR_INVALID_HANDLE;
  if (samDesired & ~(KEY_READ | KEY_WOW64_32KEY | KEY_WOW64_64KEY)) return ERROR_ACCESS_DENIED;
  for (const auto& name : Components(subKey)) {
    auto it = at->subKeys.find(name);
    if (it == at->subKeys.end()) return ERROR_FILE_NOT_FOUND;
    at = it->second.get();
  }
  result = reg.nextHandle;
  reg.nextHandle += 4;
  reg.open[result] = at;
  return ERROR_SUCCESS;
}

// With data null, only the length is reported. With a buffer too small, e.g. size 3 for "abc"
// stored as REG_SZ (4 bytes), nothing is copied, size becomes 4 and ERROR_MORE_DATA is returned.
LSTATUS RegQueryValueExA(HKEY key, const std::string& valueName, DWORD* type, std::uint8_t* data, DWORD* size) {
  Key* at = Base(key);
  if (!at) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  auto it = at->values.find(sim::AnsiUpperCase(valueName));
  if (it == at->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = it->second;
  const auto length = static_cast<DWORD>(value.data.size());
  if (type) *type = value.type;
  if (!data) {
    if (size) *size = length;
    return ERROR_SUCCESS;
  }
  if (*size < length) {
    *size = length;
    return ERROR_MORE_DATA;
  }
  if (length) std::memcpy(data, value.data.data(), length);
  *size = length;
  return ERROR_SUCCESS;
}

// Closing a predefined root succeeds and changes nothing; a second close of the same handle fails.
LSTATUS RegCloseKey(HKEY key) {
  if (IsPredefined(key)) return ERROR_SUCCESS;
  return reg.open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace platform
