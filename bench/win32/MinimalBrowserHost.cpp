// The least program that shows the browser control over the work area: one window, COM, and the
// control hosted by the system's ActiveX container (atl.dll's "AtlAxWin" window class).
#include <windows.h>
#include <objbase.h>

namespace {

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      HWND host = ::GetWindow(window, GW_CHILD);
      if (host) ::MoveWindow(host, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (FAILED(::CoInitialize(nullptr))) return 1;
  HMODULE atl = ::LoadLibraryW(L"atl.dll");
  using AtlAxWinInitFn = BOOL(WINAPI*)();
  auto init = atl ? reinterpret_cast<AtlAxWinInitFn>(reinterpret_cast<void*>(::GetProcAddress(atl, "AtlAxWinInit")))
                  : nullptr;
  if (!init || !init()) return 2;

  WNDCLASSW frameClass{};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  frameClass.lpszClassName = L"MinimalBrowserHost";
  ::RegisterClassW(&frameClass);

  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  HWND frame = ::CreateWindowExW(0, L"MinimalBrowserHost", L"Minimal browser host", WS_OVERLAPPEDWINDOW,
                                 area.left, area.top, area.right - area.left, area.bottom - area.top,
                                 nullptr, nullptr, instance, nullptr);
  RECT client{};
  ::GetClientRect(frame, &client);
  // The window text names the control to host: the WebBrowser control's class id.
  ::CreateWindowExW(0, L"AtlAxWin", L"{8856F961-340A-11D0-A96B-00C04FD705A2}", WS_CHILD | WS_VISIBLE, 0, 0,
                    client.right, client.bottom, frame, nullptr, instance, nullptr);
  ::ShowWindow(frame, SW_SHOWNORMAL);
  ::UpdateWindow(frame);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::CoUninitialize();
  return 0;
}
