// The WebView2 engine: finding its runtime, and a web view as a child control of a form.
//
// Everything here is asynchronous apartment-threaded COM: use it on the user-interface thread,
// after COM has been initialised for it. A call returns at once; its result, and every event,
// arrives later through the thread's message loop, never inside the call that caused it.
// No handler may be called after the view is destroyed.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Types.h"
#include "platform/Ui.h"

namespace platform {

// Where the engine came from.
enum class EngineLoad {
  LoaderDll,        // WebView2Loader.dll beside the program, loaded by its full path
  InstalledRuntime  // the runtime found in the registry, its EmbeddedBrowserWebView.dll loaded
                    // by its full path (HKLM first, then HKCU)
};

struct EngineRuntime {
  EngineLoad load = EngineLoad::LoaderDll;
  std::u16string version;  // e.g. u"120.0.2210.91"
};

// Finds the WebView2 runtime for a program in programFolder (a path ending in "\"): the loader
// DLL beside the program when it lies there and its GetAvailableCoreWebView2BrowserVersionString
// gives a version of at least kLeastEngineVersion; otherwise the installed runtime, when its
// folder's DLL loads, has the environment export and its version is at least that. Nothing when
// neither answers. The DLL that answered stays loaded for the life of the process and is the one
// the views use. Never loads anything through the search path.
std::optional<EngineRuntime> FindEngineRuntime(const std::string& programFolder);

// The oldest runtime with every interface the view asks for: ICoreWebView2_3
// (SetVirtualHostNameToFolderMapping) is stable from SDK 1.0.774.44, which needs this runtime.
inline constexpr char16_t kLeastEngineVersion[] = u"89.0.774.44";

// True on Windows 10 or later (the version the system really runs, not a compatibility one).
bool IsWindows10OrLater();

// Makes the process per-monitor DPI aware where Windows offers it (before its first window);
// does nothing elsewhere. The dots per inch of the screen a window is on (96 where unknown).
void MakeProcessDpiAware();
int WindowDpi(HWND window);

// How the engine is set up for a view. The environment is made once per process with the first
// view's user data folder and browser arguments; later views share it.
struct WebViewSettings {
  std::u16string userDataFolder;    // the engine's profile: per user, never beside the program
  std::u16string browserArguments;  // e.g. u"--autoplay-policy=no-user-gesture-required"
  std::u16string virtualHost;       // served from hostFolder over https, access denied elsewhere
  std::u16string hostFolder;
  std::u16string documentCreatedScript;  // runs in every new document before the page's scripts
  std::u16string startAddress;           // navigated to once the view exists
};

// Why the view can't go on.
enum class WebViewFailure {
  Creation,       // the environment or the controller could not be created
  RuntimeTooOld,  // the runtime lacks an interface the view needs
  ProcessFailed,  // an engine process died (browser or renderer)
};

// Whether a navigation to address makes an empty document in the view rather than leaving it
// ("about:blank" and "about:srcdoc", letter case ignored, with or without a query or fragment):
// the engine raises NavigationStarting for such an address and ignores a cancel.
bool IsEmptyDocumentAddress(const std::u16string& address);

// A WebView2 controller filling the client area of its form (it follows the form's size). The
// engine's settings are those of a book: no developer tools, no context menu, no status bar, no
// browser keys (reload, print, back, zoom). Navigations that leave the virtual host and requests
// for new windows never happen in the view: OnExternalAddress gets their address instead, except
// for an empty document's address, which the view lets be (no new window opens for it either).
class TWebView : public TControl {
public:
  // Starts the creation; OnReady or OnFailure follows later.
  TWebView(TForm& parent, const WebViewSettings& settings);
  ~TWebView() override;

  std::function<void()> OnReady;  // the controller exists and the first navigation has started
  std::function<void(WebViewFailure failure, HRESULT result)> OnFailure;
  std::function<void(bool success)> OnNavigationCompleted;
  std::function<void(const std::u16string& address)> OnExternalAddress;
  // A key pressed or released while the page has the focus (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN
  // or WM_SYSKEYUP with the virtual key), as the engine reports it to its host: only the keys
  // the engine counts as accelerators (Ctrl or Alt held, or a key that types no character).
  std::function<void(UINT message, WPARAM virtualKey)> OnKey;
  // A web message the top document posted (window.chrome.webview.postMessage): the address of
  // the document that sent it and the message as JSON text.
  std::function<void(const std::u16string& source, const std::u16string& json)> OnWebMessage;

  bool Ready() const;
  // ExecuteScript: the result arrives as the engine's JSON text ("null" for a thrown script,
  // undefined and values JSON can't hold); a failing HRESULT when the call itself failed (done
  // then gets an empty text). Calls run in the order they were made. Before the view is ready
  // the call fails at once (done is called later all the same).
  using ScriptDone = std::function<void(HRESULT result, const std::u16string& json)>;
  void ExecuteScript(const std::u16string& script, ScriptDone done = nullptr);
  // MoveFocus(programmatic): keys typed go to the page.
  void Focus();
  // The form (or a window above it) moved: the engine places its own windows (dialogs,
  // accessibility) from it. The form calls it on WM_MOVE.
  void ParentMoved();
  // Closes the controller at once; no handler runs afterwards. Destruction does the same.
  void Close();

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
