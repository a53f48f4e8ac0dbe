/*
 * Parses the JSON key messages the page posts into a Windows key message, and tells whether an
 * address lies on the book's own origin.
 */
#include "bridge/PageKeys.h"

#include <nlohmann/json.hpp>

#include "config/BookHost.h"

using namespace platform;

namespace {

constexpr std::int32_t kAlt = 0x12;  // VK_MENU
constexpr std::int32_t kF10 = 0x79;

}  // namespace

// Windows sends a key that goes with Alt (without Ctrl: AltGr is Ctrl+Alt), Alt itself and F10
// as system keys; the key rules leave those out.
std::optional<TPageKey> PageKeyFromMessage(const std::string& json) {
  // Parsing without exceptions yields a discarded value for bad JSON, which is no object and so
  // gives nothing.
  const auto message = nlohmann::json::parse(json, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto flag = [&](const char* name) {
    const auto it = message.find(name);
    return it != message.end() && it->is_boolean() && it->get<bool>();
  };
  const auto kind = message.find("pwvKey");
  const auto code = message.find("keyCode");
  if (kind == message.end() || !kind->is_string() || code == message.end() || !code->is_number_integer())
    return std::nullopt;
  const bool up = *kind == "up";
  if (!up && *kind != "down") return std::nullopt;
  const auto key = code->get<std::int64_t>();
  // Only codes 1 to 255 are kept, the range of a virtual key.
  if (key <= 0 || key > 0xFF) return std::nullopt;
  TPageKey out;
  out.virtualKey = static_cast<std::int32_t>(key);
  out.ctrlDown = flag("ctrl");
  const bool alt = flag("alt");
  // Ctrl decides first: with Ctrl down, even Alt or F10 gives a plain key message.
  const bool system = !out.ctrlDown && (alt || out.virtualKey == kAlt || out.virtualKey == kF10);
  out.message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  return out;
}

bool IsBookAddress(const std::u16string& address) {
  const std::string origin = kBookOrigin;  // ends in "/"
  // hostEnd leaves out the origin's final slash, so only scheme and host are compared (letter case
  // ignored), and the address may end right there.
  const std::size_t hostEnd = origin.size() - 1;
  if (address.size() < hostEnd) return false;
  for (std::size_t i = 0; i < hostEnd; ++i) {
    char16_t c = address[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<unsigned char>(origin[i])) return false;
  }
  if (address.size() == hostEnd) return true;
  const char16_t next = address[hostEnd];
  // Only a path, query or fragment may follow the host, so the origin followed by more host
  // letters or a port is no book address.
  return next == u'/' || next == u'?' || next == u'#';
}
