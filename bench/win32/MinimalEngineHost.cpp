// The least program that shows a book page in the WebView2 engine over the work area: one window,
// the runtime's loader DLL loaded by its full path, one controller, the program folder served
// under the book's virtual host, the book's document-created script, and the navigation.
//   minimal_engine_host LOADER_DLL USER_DATA_FOLDER HOST_FOLDER PAGE
// PAGE is the address under the virtual host, e.g. "pagewickvantro.html?pn=".
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "app/EngineSettings.h"
#include "config/BookHost.h"
#include "platform/win32/WebView2Handlers.h"

namespace {

using namespace webview2;
using ole::ComPtr;

// The launcher's document-created script for a book without stored reader data.
std::wstring DocumentScript() {
  const std::string script = BookDocumentScript("");
  return std::wstring(script.begin(), script.end());
}

struct Host {
  HWND frame = nullptr;
  std::wstring hostFolder, address;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
};
Host host;

void Fail(HRESULT hr) { ::ExitProcess(static_cast<UINT>(hr ? hr : 1)); }

HRESULT ControllerCreated(HRESULT result, ICoreWebView2Controller* created) {
  if (FAILED(result) || !created) Fail(result);
  host.controller = ComPtr<ICoreWebView2Controller>::Share(created);
  if (FAILED(host.controller->get_CoreWebView2(host.webview.Put())) || !host.webview) Fail(E_FAIL);
  RECT bounds{};
  ::GetClientRect(host.frame, &bounds);
  host.controller->put_Bounds(bounds);
  host.controller->put_IsVisible(TRUE);
  HRESULT hr = S_OK;
  const auto webview3 = host.webview.As<ICoreWebView2_3>(IID_ICoreWebView2_3, &hr);
  if (!webview3) Fail(hr);
  webview3->SetVirtualHostNameToFolderMapping(std::wstring(kBookHost, kBookHost + sizeof kBookHost - 1).c_str(),
                                              host.hostFolder.c_str(),
                                              COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY);
  // The navigation waits for the script, so that the first document surely runs it.
  const auto added = AddScriptCompletedHandler::Make([](HRESULT result, LPCWSTR) {
    if (FAILED(result)) Fail(result);
    const std::string origin = kBookOrigin;
    host.webview->Navigate((std::wstring(origin.begin(), origin.end()) + host.address).c_str());
    return S_OK;
  });
  return host.webview->AddScriptToExecuteOnDocumentCreated(DocumentScript().c_str(), added.Get());
}

HRESULT EnvironmentCreated(HRESULT result, ICoreWebView2Environment* created) {
  if (FAILED(result) || !created) Fail(result);
  host.environment = ComPtr<ICoreWebView2Environment>::Share(created);
  return host.environment->CreateCoreWebView2Controller(host.frame, ControllerCompletedHandler::Make(ControllerCreated).Get());
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (host.controller) {
        RECT bounds{};
        ::GetClientRect(window, &bounds);
        host.controller->put_Bounds(bounds);
      }
      return 0;
    case WM_DESTROY:
      if (host.controller) host.controller->Close();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc != 5) return 2;
  host.hostFolder = argv[3];
  host.address = argv[4];
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;

  WNDCLASSW frameClass{};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  frameClass.lpszClassName = L"MinimalEngineHost";
  ::RegisterClassW(&frameClass);
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  host.frame = ::CreateWindowExW(0, L"MinimalEngineHost", L"Minimal engine host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr,
                                 nullptr, instance, nullptr);

  // By the full path only, as the launcher loads it.
  const HMODULE loader = ::LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto create = loader ? reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFn>(reinterpret_cast<void*>(
                                   ::GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")))
                             : nullptr;
  if (!create) return 3;
  const std::u16string arguments = kAutoplayArgument;
  const auto options = MakeEnvironmentOptions(std::wstring(arguments.begin(), arguments.end()));
  if (FAILED(create(nullptr, argv[2], options.Get(), EnvironmentCompletedHandler::Make(EnvironmentCreated).Get())))
    return 4;
  // The engine answers later, through this thread's messages.
  ::ShowWindow(host.frame, SW_SHOWNORMAL);
  ::UpdateWindow(host.frame);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  host.webview.Reset();
  host.controller.Reset();
  host.environment.Reset();
  ::LocalFree(argv);
  ::CoUninitialize();
  return 0;
}
