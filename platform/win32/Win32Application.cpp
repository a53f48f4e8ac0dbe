// The application object: the hidden application window, its title, and message processing.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/win32/Win32UiInternal.h"

namespace {

constexpr char kClassName[] = "PwvApplicationWindow";

std::string DefaultTitle() {
  std::string name = platform::GetModuleFileNameA();
  name = name.substr(name.find_last_of("\\:/") + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The application window hands the activation on to its last active form, so that clicking
// the task-bar button or bringing the program to the front activates the form the user sees.
LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    const HWND popup = ::GetLastActivePopup(window);
    if (popup && popup != window && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup)) {
      ::SetFocus(popup);
      return 0;
    }
  }
  if (message == WM_CLOSE) return 0;  // the forms decide when the program ends
  if (message == WM_SIZE) {
    // The forms go down with the program and come back with it.
    if (wParam == SIZE_MINIMIZED) ::ShowOwnedPopups(window, FALSE);
    if (wParam == SIZE_RESTORED) ::ShowOwnedPopups(window, TRUE);
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateApplicationWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ApplicationProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hIcon = ::LoadIconA(wc.hInstance, MAKEINTRESOURCEA(1));
  if (!wc.hIcon) wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);
  // A visible window of no size: it carries the task-bar button of the program.
  const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  const HWND window = ::CreateWindowExA(
      0, kClassName, DefaultTitle().c_str(),
      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr,
      nullptr, wc.hInstance, nullptr);
  if (!window) throw std::runtime_error("Cannot create the application window");
  return window;
}

}  // namespace

namespace platform::win32 {

::HWND ApplicationWindow() {
  static const ::HWND window = CreateApplicationWindow();
  return window;
}

::HWND MessageBoxOwner() {
  const ::HWND active = ::GetActiveWindow();
  return active ? active : ApplicationWindow();
}

std::wstring AnsiToW(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

void DispatchThreadMessage(MSG& msg) {
  if (IsKeyMessage(msg.message) && TranslateHostedAccelerator(msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

}  // namespace platform::win32

namespace platform {

void ProcessMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    win32::DispatchThreadMessage(msg);
  }
}

std::uintptr_t ApplicationHandle() {
  return reinterpret_cast<std::uintptr_t>(win32::ApplicationWindow());
}

std::string ApplicationTitle() {
  const ::HWND window = win32::ApplicationWindow();
  const int length = ::GetWindowTextLengthA(window);
  std::string title(static_cast<std::size_t>(length) + 1, '\0');
  const int n = ::GetWindowTextA(window, title.data(), length + 1);
  title.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return title;
}

void SetApplicationTitle(const std::string& title) {
  ::SetWindowTextA(win32::ApplicationWindow(), title.c_str());
}

void ApplicationRestore() {
  const ::HWND window = win32::ApplicationWindow();
  if (::IsIconic(window)) {
    ::SetActiveWindow(window);
    ::ShowWindow(window, SW_RESTORE);
  }
}

void ApplicationBringToFront() {
  const ::HWND window = win32::ApplicationWindow();
  const ::HWND top = ::GetLastActivePopup(window);
  if (top && top != window && ::IsWindowVisible(top) && ::IsWindowEnabled(top))
    ::SetForegroundWindow(top);
}

}  // namespace platform
