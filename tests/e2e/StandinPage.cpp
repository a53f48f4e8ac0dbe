#include "StandinPage.h"

#include <sstream>

#include "fixtures/standin-browser/PageView.h"

namespace e2e {
namespace {

constexpr char kBrowserClassId[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
constexpr char kViewClass[] = "PwvStandinBrowser";

std::string Utf8(const std::wstring& text) {
  // The first call only measures: with no buffer it returns the byte count needed. Empty text or a
  // failed conversion gives 0, and so an empty string.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

std::string TextOf(HWND window) {
  // Reads at most 1023 characters; a null window reads as empty text.
  if (!window) return {};
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  return Utf8(text);
}

struct ChildSearch {
  std::string className;
  std::string text;  // empty: any
  HWND found = nullptr;
};

// Compares the class name without regard to case and the text exactly in UTF-8. Returning FALSE
// stops the enumeration at the first match.
BOOL CALLBACK FindChild(HWND child, LPARAM param) {
  auto& search = *reinterpret_cast<ChildSearch*>(param);
  char name[64] = {};
  ::GetClassNameA(child, name, sizeof name);
  if (_stricmp(name, search.className.c_str()) != 0) return TRUE;
  if (!search.text.empty() && TextOf(child) != search.text) return TRUE;
  search.found = child;
  return FALSE;
}

// Any depth below the window.
HWND Descendant(HWND window, const std::string& className, const std::string& text = "") {
  ChildSearch search{className, text};
  // EnumChildWindows visits every level below the window, so the first match in its order wins; a
  // null window finds nothing.
  if (window) ::EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ViewItem(HWND launcherWindow, int id) {
  const HWND view = Descendant(launcherWindow, kViewClass);
  // GetDlgItem looks only at the view's direct children, by control id.
  return view ? ::GetDlgItem(view, id) : nullptr;
}

}  // namespace

std::string StandinBrowser() { return WindowsPath(PWV_STANDIN_BROWSER); }

StandinPage::StandinPage(const BookFolder& book)
    : registration_(kBrowserClassId, StandinBrowser()),
      log_(book.Path() + "standin-log.txt"),
      commands_(book.Path() + "standin-commands.txt") {
  ::DeleteFileA(log_.c_str());
  ::DeleteFileA(commands_.c_str());
  ::SetEnvironmentVariableA("PWV_STANDIN_LOG", log_.c_str());
  ::SetEnvironmentVariableA("PWV_STANDIN_COMMANDS", commands_.c_str());
}

// Clears the variables so a launcher started later does not write into this book's files;
// registration_ is undone after this body runs.
StandinPage::~StandinPage() {
  ::SetEnvironmentVariableA("PWV_STANDIN_LOG", nullptr);
  ::SetEnvironmentVariableA("PWV_STANDIN_COMMANDS", nullptr);
}

bool StandinPage::Run(const std::string& statements, DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  bool written = false;
  do {
    // Without sharing: the stand-in reads and empties the file the same way.
    const HANDLE file = ::CreateFileA(commands_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const DWORD size = ::GetFileSize(file, nullptr);
      if (!written && size == 0) {
        DWORD n = 0;
        written = ::WriteFile(file, statements.data(), static_cast<DWORD>(statements.size()), &n, nullptr) &&
                  n == statements.size();
      } else if (written && size == 0) {
        ::CloseHandle(file);
        return true;
      }
      ::CloseHandle(file);
    }
    ::Sleep(20);
  } while (::GetTickCount() - start < milliseconds);
  return false;
}

std::vector<std::string> StandinPage::Log() const {
  std::vector<std::string> lines;
  // Carriage returns are stripped so CRLF logs compare the same as LF ones.
  std::istringstream text(ReadFileAt(log_));
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string PageTitle(HWND launcherWindow) { return TextOf(ViewItem(launcherWindow, PageView::kTitleId)); }
std::string StatusLine(HWND launcherWindow) { return TextOf(ViewItem(launcherWindow, PageView::kStatusId)); }

bool WaitForStatus(HWND launcherWindow, const std::string& text, DWORD milliseconds) {
  return WaitFor([&] { return StatusLine(launcherWindow) == text; }, milliseconds);
}

HWND WaitForPageButton(HWND launcherWindow, const std::string& label, DWORD milliseconds) {
  HWND button = nullptr;
  // While the view is missing, the outer search gets null, finds nothing and keeps polling; the
  // assignment keeps the button found on the last pass.
  WaitFor([&] { return (button = Descendant(Descendant(launcherWindow, kViewClass), "Button", label)) != nullptr; },
          milliseconds);
  return button;
}

// Posted, so this returns before the button has handled the click.
void ClickButton(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

bool StandinPage::WaitForLine(const std::string& line, DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  do {
    // Rereads the whole log on every pass, about every 50 ms, and needs an exact line match.
    for (const auto& seen : Log())
      if (seen == line) return true;
    ::Sleep(50);
  } while (::GetTickCount() - start < milliseconds);
  return false;
}

}  // namespace e2e
