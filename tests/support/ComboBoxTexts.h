// The entries of a combo box, in this process or another one (Windows test programs only).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> ComboBoxTexts(HWND combo) {
  std::vector<std::string> texts;
  const auto count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // Wide: another process's combo box answers in UTF-16 whatever the caller asks.
    wchar_t text[512] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    char narrow[1024] = {};
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    texts.push_back(narrow);
  }
  return texts;
}

}  // namespace testsupport
