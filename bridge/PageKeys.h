// Keys typed in the book's documents on the engine's road. The document-created script reports
// each key event of a document of the book with a web message; the launcher turns it into the
// window message Windows gives for that key, so that the same key rules apply as for keys that
// reach the launcher's own window.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/PageKeysScript.h"
#include "platform/Windows.h"

struct TPageKey {
  platform::UINT message = 0;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
  std::int32_t virtualKey = 0;
  bool ctrlDown = false;  // Ctrl was held when the key went
};

// The key a web message reports, or nothing for any other message (JSON text in UTF-8).
std::optional<TPageKey> PageKeyFromMessage(const std::string& json);

// Whether a web message comes from a document of the book: its source is on the virtual host.
bool IsBookAddress(const std::u16string& address);
