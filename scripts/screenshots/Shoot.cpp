// Takes the README's screenshots of a running launcher under Wine: the launcher window, the
// whiteboard (system command 1527), the About window (1526), and the whole screen with Notepad
// and the whiteboard opened from the page's buttons in the stand-in browser's view, each saved
// as a 24-bit BMP in the given folder. Usage: shoot.exe FOLDER
// With --engine (the engine road: the stand-in WebView2 runtime's view of the page), once the
// views have painted: the launcher window with the movie's counter, the whiteboard playing through
// the emulator and the About window naming the engine, as engine-*.bmp.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
  std::wstring caption;  // empty: the largest visible window of class "PwvForm"
  HWND found = nullptr;
  long area = 0;
};

BOOL CALLBACK List(HWND window, LPARAM) {
  if (!::IsWindowVisible(window)) return TRUE;
  char name[64] = {}, text[128] = {};
  ::GetClassNameA(window, name, 64);
  ::GetWindowTextA(window, text, 128);
  std::printf("  visible: %s \"%s\"\n", name, text);
  return TRUE;
}

BOOL CALLBACK Check(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (!::IsWindowVisible(window) || std::wstring(name) != L"PwvForm") return TRUE;
  if (!search.caption.empty()) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    if (search.caption == text) search.found = window;
    return search.found ? FALSE : TRUE;
  }
  RECT r{};
  ::GetWindowRect(window, &r);
  const long area = (r.right - r.left) * (r.bottom - r.top);
  if (area > search.area) {
    search.area = area;
    search.found = window;
  }
  return TRUE;
}

HWND WaitForWindow(const std::wstring& caption) {
  for (int i = 0; i < 1200; ++i) {
    Search search{caption};
    ::EnumWindows(Check, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    ::Sleep(50);
  }
  ::EnumWindows(List, 0);
  return nullptr;
}

// The window as it is on the screen, its frame included.
bool Save(HWND window, const std::string& path) {
  ::Sleep(800);  // let it paint
  RECT r{};
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::GdiFlush();
  const DWORD rowSize = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageSize = rowSize * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageSize;
  bool ok = false;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, 1, imageSize, out) == imageSize;
    std::fclose(out);
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  std::printf("%s %s (%d x %d)\n", ok ? "wrote" : "could not write", path.c_str(), width, height);
  return ok;
}

struct ButtonSearch {
  std::wstring label;
  HWND found = nullptr;
};

BOOL CALLBACK CheckButton(HWND child, LPARAM param) {
  auto& search = *reinterpret_cast<ButtonSearch*>(param);
  wchar_t name[64] = {}, text[256] = {};
  ::GetClassNameW(child, name, 64);
  ::GetWindowTextW(child, text, 256);
  if (::lstrcmpiW(name, L"Button") != 0 || search.label != text) return TRUE;
  search.found = child;
  return FALSE;
}

// Presses a button of the page's view inside the launcher window.
bool PressPageButton(HWND launcher, const std::wstring& label) {
  ButtonSearch search{label};
  ::EnumChildWindows(launcher, CheckButton, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    std::printf("no page button \"%ls\"\n", label.c_str());
    return false;
  }
  ::PostMessageW(search.found, BM_CLICK, 0, 0);
  return true;
}

HWND WaitForClass(const wchar_t* className) {
  for (int i = 0; i < 400; ++i) {
    const HWND window = ::FindWindowW(className, nullptr);
    if (window && ::IsWindowVisible(window)) return window;
    ::Sleep(50);
  }
  return nullptr;
}

// The page's view with Notepad and the whiteboard, both asked for through its buttons, placed
// below its buttons and status line; the whole screen is saved.
bool SampleRun(HWND launcher, const std::string& path) {
  if (!PressPageButton(launcher, L"Notepad")) return false;
  const HWND notepad = WaitForClass(L"Notepad");
  if (!PressPageButton(launcher, L"Whiteboard")) return false;
  const HWND board = WaitForWindow(L"White Board");
  if (!notepad || !board) {
    std::puts(notepad ? "no whiteboard" : "no Notepad");
    return false;
  }
  ::SetWindowPos(notepad, HWND_TOP, 16, 300, 520, 560, SWP_SHOWWINDOW);
  ::SetWindowPos(board, HWND_TOP, 552, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  return Save(::GetDesktopWindow(), path);
}

BOOL CALLBACK FindView(HWND child, LPARAM param) {
  wchar_t name[64] = {};
  ::GetClassNameW(child, name, 64);
  if (std::wstring(name) != L"PwvStandinWebView" || !::IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(param) = child;
  return FALSE;
}

// A sum over the view's pixels on the screen, and whether they are all one colour.
unsigned long long ViewPixels(HWND view, bool& uniform) {
  RECT r{};
  ::GetWindowRect(view, &r);
  const HDC screen = ::GetDC(nullptr);
  unsigned long long sum = 0;
  uniform = true;
  const COLORREF first = ::GetPixel(screen, r.left + 1, r.top + 1);
  for (int y = r.top; y < r.bottom; y += 7)
    for (int x = r.left; x < r.right; x += 7) {
      const COLORREF c = ::GetPixel(screen, x, y);
      sum = sum * 31 + c;
      uniform = uniform && c == first;
    }
  ::ReleaseDC(nullptr, screen);
  return sum;
}

// Waits until the engine's view inside the window shows a page that has stopped changing for a
// second (the emulator has drawn its movie), or, for a movie that keeps moving, has shown
// something for three seconds; false after 30 s.
bool WaitForPaintedView(HWND window) {
  HWND view = nullptr;
  unsigned long long last = 0;
  int stable = 0, shown = 0;
  for (int i = 0; i < 120; ++i, ::Sleep(250)) {
    if (!view) ::EnumChildWindows(window, FindView, reinterpret_cast<LPARAM>(&view));
    if (!view) continue;
    bool uniform = true;
    const unsigned long long now = ViewPixels(view, uniform);
    stable = !uniform && now == last ? stable + 1 : 0;
    shown = uniform ? 0 : shown + 1;
    last = now;
    if (stable >= 4 || shown >= 12) return true;
  }
  std::puts(view ? "the view did not settle" : "no view of the engine");
  return false;
}

int EngineShots(HWND launcher, const std::string& folder) {
  int failures = WaitForPaintedView(launcher) && Save(launcher, folder + "\\engine-launcher.bmp") ? 0 : 1;
  ::PostMessageW(launcher, WM_SYSCOMMAND, 1527, 0);
  if (const HWND board = WaitForWindow(L"White Board")) {
    failures += WaitForPaintedView(board) && Save(board, folder + "\\engine-whiteboard.bmp") ? 0 : 1;
    ::PostMessageW(board, WM_CLOSE, 0, 0);
  } else {
    ++failures;
  }
  ::PostMessageW(launcher, WM_SYSCOMMAND, 1526, 0);
  if (const HWND about = WaitForWindow(L"About Pagewick Vantro Viewer")) {
    failures += Save(about, folder + "\\engine-about.bmp") ? 0 : 1;
    ::PostMessageW(about, WM_KEYDOWN, VK_ESCAPE, 0);
  } else {
    ++failures;
  }
  ::Sleep(500);
  ::PostMessageW(launcher, WM_CLOSE, 0, 0);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const HWND launcher = WaitForWindow(L"");
  if (!launcher) {
    std::puts("no launcher window");
    return 1;
  }
  if (argc > 2 && std::string(argv[2]) == "--engine") return EngineShots(launcher, folder) == 0 ? 0 : 1;
  int failures = Save(launcher, folder + "\\launcher.bmp") ? 0 : 1;

  ::PostMessageW(launcher, WM_SYSCOMMAND, 1527, 0);
  if (const HWND board = WaitForWindow(L"White Board")) {
    failures += Save(board, folder + "\\whiteboard.bmp") ? 0 : 1;
    ::PostMessageW(board, WM_CLOSE, 0, 0);
  } else {
    ++failures;
  }

  ::PostMessageW(launcher, WM_SYSCOMMAND, 1526, 0);
  if (const HWND about = WaitForWindow(L"About Pagewick Vantro Viewer")) {
    failures += Save(about, folder + "\\about.bmp") ? 0 : 1;
    ::PostMessageW(about, WM_KEYDOWN, VK_ESCAPE, 0);
  } else {
    ++failures;
  }
  ::Sleep(500);
  failures += SampleRun(launcher, folder + "\\sample-run.bmp") ? 0 : 1;
  // Notepad closes with the book.
  ::PostMessageW(launcher, WM_CLOSE, 0, 0);
  return failures == 0 ? 0 : 1;
}
