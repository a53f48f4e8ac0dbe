// The Unicode open dialog of the common dialog library.
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/FileDialog.h"
#include "platform/win32/Wide.h"

namespace platform {

bool GetOpenFileNameW(HWND owner, const std::u16string& filter, DWORD flags,
                      std::u16string& fileName) {
  // "a|b|c|d" becomes "a\0b\0c\0d\0\0", the form the dialog takes.
  std::wstring pairs = win32::ToW(filter);
  for (auto& c : pairs)
    if (c == L'|') c = L'\0';
  pairs.push_back(L'\0');
  pairs.push_back(L'\0');
  // Room for a long Unicode path.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = reinterpret_cast<::HWND>(owner);
  ofn.lpstrFilter = filter.empty() ? nullptr : pairs.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<::DWORD>(file.size());
  ofn.Flags = flags | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&ofn)) return false;
  fileName = win32::FromW(file.data());
  return true;
}

}  // namespace platform
