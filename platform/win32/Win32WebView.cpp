// The WebView2 controller in a child window of a form. The engine answers later, on this thread,
// through the message loop; each handler holds only a weak reference to the view's state and does
// nothing once the view is closed, so no callback outlives Close or the view.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ui.h"
#include "platform/WebView.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/WebView2Declarations.h"
#include "platform/win32/WebView2Handlers.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32EngineRuntime.h"

namespace {

using namespace webview2;
using ole::ComPtr;
using platform::WebViewFailure;
namespace win32 = platform::win32;

// The host window class, registered once in CreateHost.
constexpr wchar_t kHostClass[] = L"PwvWebViewHost";
// Work this code queued for itself, run from the host window's queue.
constexpr UINT kRunLater = WM_APP + 0x2A1;

std::wstring W(const std::u16string& text) { return win32::ToW(text); }

// Only ASCII A to Z are folded, enough for comparing the scheme and host name.
std::u16string Lower(std::u16string text) {
  for (auto& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// True when address is on https://host (the host name exactly, then the end, a path, a query or a
// fragment); every address is when no host is served.
bool IsOnHost(const std::u16string& address, const std::u16string& host) {
  if (host.empty()) return true;
  const std::u16string prefix = u"https://" + Lower(host);
  const std::u16string lower = Lower(address);
  if (lower.compare(0, prefix.size(), prefix) != 0) return false;
  if (lower.size() == prefix.size()) return true;
  const char16_t next = lower[prefix.size()];
  return next == u'/' || next == u'?' || next == u'#';
}

// The high bit of GetKeyState is set while the key is down as of the message being handled.
bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The browser's own keys, which would make the book a browser: reload, print, back and forward,
// zoom.
bool IsBrowserKey(UINT key, bool alt) {
  const bool control = KeyDown(VK_CONTROL);
  switch (key) {
    case VK_F5:
    case VK_BROWSER_REFRESH:
    case VK_BROWSER_BACK:
    case VK_BROWSER_FORWARD:
      return true;
    // Ctrl+R reloads, Ctrl+P prints, and Ctrl with plus, minus or 0 zooms.
    case 'R':
    case 'P':
    case VK_OEM_PLUS:
    case VK_ADD:
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
    case '0':
    case VK_NUMPAD0:
      return control;
    // Alt+Left and Alt+Right go back and forward.
    case VK_LEFT:
    case VK_RIGHT:
      return alt;
    default:
      return false;
  }
}

// The window message of a key event; 0 for a kind the IDL doesn't name.
UINT KeyMessage(COREWEBVIEW2_KEY_EVENT_KIND kind) {
  constexpr UINT kMessages[] = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};  // the enum's order
  // The enum's value indexes the table; any value outside 0..3 gives 0, which the caller drops.
  return kind >= 0 && kind < 4 ? kMessages[kind] : 0;
}

// Copies a string the engine allocated and frees it with CoTaskMemFree, so each engine string must
// pass through here exactly once.
std::u16string TakeText(LPWSTR text) {
  std::u16string out = win32::FromW(text);
  ::CoTaskMemFree(text);
  return out;
}

// Declared ahead because SharedEnvironment keeps weak references to waiting views.
struct Core;

// The process's environment, shared by the views that exist; the first view's settings make it.
struct SharedEnvironment {
  // Creating until the engine answers; Failed is not retried for this object, and Start makes a
  // new one instead.
  enum class State { Creating, Ready, Failed };
  State state = State::Creating;
  HRESULT failure = S_OK;
  ComPtr<ICoreWebView2Environment> environment;
  // Views that asked while the environment was still Creating; emptied once, when creation
  // succeeds or fails.
  std::vector<std::weak_ptr<Core>> waiting;

  void Create(const std::shared_ptr<SharedEnvironment>& self, const platform::WebViewSettings& settings);
  void Completed(HRESULT result, ICoreWebView2Environment* created);
};

std::weak_ptr<SharedEnvironment>& CurrentEnvironment() {
  // Weak, so the environment lasts only while some Core holds it; when the last view closes, the
  // next view makes a new one with its own settings.
  static std::weak_ptr<SharedEnvironment> current;
  return current;
}

// A pending ExecuteScript: results are handed over in the order of the calls.
struct PendingScript {
  std::uint64_t id;
  platform::TWebView::ScriptDone done;
  // Set once the engine answers or the call fails; only the front entry's flag decides what
  // FlushScripts hands over.
  bool complete = false;
  HRESULT result = S_OK;
  std::u16string json;
};

// The view's state, which the handlers reach through weak references.
struct Core : std::enable_shared_from_this<Core> {
  Core(platform::TWebView& view, const platform::WebViewSettings& settings, ::HWND host)
      : view(&view), settings(settings), host(host) {}

  platform::TWebView* view;  // null once the view is gone
  platform::WebViewSettings settings;
  ::HWND host;
  // Set by Close and never cleared; every handler and queued work item checks it.
  bool closed = false;
  // True only after the start navigation was accepted; Fail and Close clear it.
  bool ready = false;
  // Guards FlushScripts against running again from inside a done callback.
  bool flushing = false;

  std::shared_ptr<SharedEnvironment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  // The tokens that ReleaseEngine passes to the matching remove_ calls.
  EventRegistrationToken navigationStarting{}, newWindow{}, navigationCompleted{}, processFailed{}, keys{},
      webMessages{};
  // Set only after each add_ succeeds, so a SetUp that stops partway removes only what it added.
  bool navigationStartingAdded = false, newWindowAdded = false, navigationCompletedAdded = false,
       processFailedAdded = false, keysAdded = false, webMessagesAdded = false;

  // Ordered by id, the order of the ExecuteScript calls.
  std::deque<PendingScript> scripts;
  std::uint64_t nextScript = 0;
  // Work queued by Later, run by RunLater from the host's kRunLater message.
  std::vector<std::function<void()>> later;
  // Exceptions caught in Call, waiting to be rethrown from RunLater.
  std::vector<std::exception_ptr> errors;

  // --- Running things later, through the host window's queue ---
  void Later(std::function<void()> work) {
    // One message per item, but RunLater drains the whole list, so later messages may find it
    // empty.
    later.push_back(std::move(work));
    ::PostMessageW(host, kRunLater, 0, 0);
  }
  void RunLater() {
    // A work item can destroy the TWebView, which drops its reference to this Core; this keeps the
    // Core alive to the end of the loop.
    const auto keep = shared_from_this();
    // Moved out first, so work queued while these run waits for the next message.
    auto work = std::move(later);
    later.clear();
    for (auto& w : work) {
      // Items queued before Close stop once it has run.
      if (closed) break;
      w();
    }
    // A handler's exception is reported here, outside the engine's call.
    auto reports = std::move(errors);
    errors.clear();
    // Each rethrow runs inside RunHandler, one at a time.
    for (auto& e : reports) platform::RunHandler([&e] { std::rethrow_exception(e); });
  }

  // Calls one of the view's events with a copy of the function: the view may go inside it.
  template <class... Params, class... Args>
  void Notify(std::function<void(Params...)> platform::TWebView::*event, Args&&... args) {
    if (closed || !view) return;
    const auto function = view->*event;
    Call(function, std::forward<Args>(args)...);
  }
  template <class F, class... Args>
  void Call(const F& function, Args&&... args) {
    // An empty std::function is simply skipped.
    if (!function) return;
    try {
      function(std::forward<Args>(args)...);
    } catch (...) {
      // The exception is not let out into the engine's callback; the posted message has RunLater
      // rethrow it.
      errors.push_back(std::current_exception());
      ::PostMessageW(host, kRunLater, 0, 0);
    }
  }

  // --- Creation ---
  void Start() {
    environment = CurrentEnvironment().lock();
    // A failed environment is dropped so this view tries again with a fresh one.
    if (environment && environment->state == SharedEnvironment::State::Failed) environment.reset();
    if (!environment) {
      environment = std::make_shared<SharedEnvironment>();
      CurrentEnvironment() = environment;
      // Added before Create, because a synchronous failure in Create tells the waiting views at
      // once.
      environment->waiting.push_back(weak_from_this());
      environment->Create(environment, settings);
      return;
    }
    // A view arriving while another's environment is still being made waits for it; a ready one
    // gives a controller at once.
    if (environment->state == SharedEnvironment::State::Creating)
      environment->waiting.push_back(weak_from_this());
    else
      CreateController();
  }

  void CreateController() {
    std::weak_ptr<Core> weak = weak_from_this();
    const auto handler = ControllerCompletedHandler::Make([weak](HRESULT result, ICoreWebView2Controller* created) {
      // A controller made for a view that closed in the meantime is closed here, so it is not left
      // behind.
      if (const auto core = weak.lock(); core && !core->closed)
        core->ControllerCreated(result, created);
      else if (SUCCEEDED(result) && created)
        created->Close();  // the view went while its controller was being made
      return S_OK;
    });
    const HRESULT hr = environment->environment->CreateCoreWebView2Controller(host, handler.Get());
    // A synchronous failure goes through the queue, so OnFailure does not run inside Start, which
    // the TWebView constructor calls.
    if (FAILED(hr)) FailLater(WebViewFailure::Creation, hr);
  }

  void ControllerCreated(HRESULT result, ICoreWebView2Controller* created) {
    // Success without an object is treated as a failure.
    if (SUCCEEDED(result) && !created) result = E_UNEXPECTED;
    if (FAILED(result)) return Fail(WebViewFailure::Creation, result);
    controller = ComPtr<ICoreWebView2Controller>::Share(created);
    const HRESULT hr = SetUp();
    // A runtime that doesn't answer an interface the view asks for is older than the least one.
    if (FAILED(hr)) Fail(hr == E_NOINTERFACE ? WebViewFailure::RuntimeTooOld : WebViewFailure::Creation, hr);
  }

  HRESULT SetUp() {
    // Each step returns the first failing HRESULT; ControllerCreated turns it into Fail, whose
    // ReleaseEngine undoes the steps already done.
    HRESULT hr = controller->get_CoreWebView2(webview.Put());
    if (FAILED(hr)) return hr;
    if (!webview) return E_UNEXPECTED;

    ComPtr<ICoreWebView2Settings> engineSettings;
    if (FAILED(hr = webview->get_Settings(engineSettings.Put()))) return hr;
    if (!engineSettings) return E_UNEXPECTED;
    // Developer tools, the default context menus and the status bar are all turned off.
    if (FAILED(hr = engineSettings->put_AreDevToolsEnabled(FALSE))) return hr;
    if (FAILED(hr = engineSettings->put_AreDefaultContextMenusEnabled(FALSE))) return hr;
    if (FAILED(hr = engineSettings->put_IsStatusBarEnabled(FALSE))) return hr;
    // Ctrl+wheel and the zoom keys.
    if (FAILED(hr = engineSettings->put_IsZoomControlEnabled(FALSE))) return hr;

    if (!settings.virtualHost.empty()) {
      // The virtual host mapping needs ICoreWebView2_3; a runtime without it gives E_NOINTERFACE,
      // reported as RuntimeTooOld.
      const auto webview3 = webview.As<ICoreWebView2_3>(IID_ICoreWebView2_3, &hr);
      if (!webview3) return E_NOINTERFACE;
      // Serves hostFolder under the virtual host name with the DENY resource-access kind.
      hr = webview3->SetVirtualHostNameToFolderMapping(W(settings.virtualHost).c_str(), W(settings.hostFolder).c_str(),
                                                       COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY);
      if (FAILED(hr)) return hr;
    }

    // Every handler captures only this weak reference and checks closed before acting.
    std::weak_ptr<Core> weak = weak_from_this();
    const auto starting =
        NavigationStartingHandler::Make([weak](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
          if (const auto core = weak.lock(); core && !core->closed && args) core->NavigationStarting(*args);
          return S_OK;
        });
    if (FAILED(hr = webview->add_NavigationStarting(starting.Get(), &navigationStarting))) return hr;
    navigationStartingAdded = true;
    const auto newWindowHandler =
        NewWindowRequestedHandler::Make([weak](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
          if (const auto core = weak.lock(); core && !core->closed && args) core->NewWindowRequested(*args);
          return S_OK;
        });
    if (FAILED(hr = webview->add_NewWindowRequested(newWindowHandler.Get(), &newWindow))) return hr;
    newWindowAdded = true;
    const auto completed =
        NavigationCompletedHandler::Make([weak](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
          if (const auto core = weak.lock(); core && !core->closed && args) {
            BOOL success = FALSE;
            // A failed get_IsSuccess is reported as an unsuccessful navigation.
            if (FAILED(args->get_IsSuccess(&success))) success = FALSE;
            core->Notify(&platform::TWebView::OnNavigationCompleted, success != FALSE);
          }
          return S_OK;
        });
    if (FAILED(hr = webview->add_NavigationCompleted(completed.Get(), &navigationCompleted))) return hr;
    navigationCompletedAdded = true;
    const auto failed = ProcessFailedHandler::Make([weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
      if (const auto core = weak.lock(); core && !core->closed && args) core->ProcessFailed(*args);
      return S_OK;
    });
    if (FAILED(hr = webview->add_ProcessFailed(failed.Get(), &processFailed))) return hr;
    processFailedAdded = true;
    const auto keysHandler = AcceleratorKeyPressedHandler::Make(
        [weak](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
          if (const auto core = weak.lock(); core && !core->closed && args) core->AcceleratorKey(*args);
          return S_OK;
        });
    if (FAILED(hr = controller->add_AcceleratorKeyPressed(keysHandler.Get(), &keys))) return hr;
    keysAdded = true;
    const auto messages = WebMessageReceivedHandler::Make(
        [weak](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
          if (const auto core = weak.lock(); core && !core->closed && args) core->WebMessage(*args);
          return S_OK;
        });
    if (FAILED(hr = webview->add_WebMessageReceived(messages.Get(), &webMessages))) return hr;
    webMessagesAdded = true;

    ::RECT bounds{};
    ::GetClientRect(host, &bounds);
    // The engine starts at the host's client size; later sizes come from WM_SIZE through Resize.
    if (FAILED(hr = controller->put_Bounds(bounds))) return hr;
    if (FAILED(hr = controller->put_IsVisible(HostShown() ? TRUE : FALSE))) return hr;

    // With no document script, the start page is opened at once.
    if (settings.documentCreatedScript.empty()) return NavigateToStart();
    // The navigation waits for the script to be in place, so that the first page runs it.
    const auto added = AddScriptCompletedHandler::Make([weak](HRESULT result, LPCWSTR) {
      if (const auto core = weak.lock(); core && !core->closed) {
        // A failure to add the script, or of the navigation that follows it, is a creation
        // failure.
        const HRESULT hr = FAILED(result) ? result : core->NavigateToStart();
        if (FAILED(hr)) core->Fail(WebViewFailure::Creation, hr);
      }
      return S_OK;
    });
    // Only the result of queuing the script is returned here; its completion comes later through
    // the handler.
    return webview->AddScriptToExecuteOnDocumentCreated(W(settings.documentCreatedScript).c_str(), added.Get());
  }

  HRESULT NavigateToStart() {
    const HRESULT hr = webview->Navigate(W(settings.startAddress).c_str());
    if (FAILED(hr)) return hr;
    // OnReady fires once Navigate is accepted, before the page has loaded.
    ready = true;
    Notify(&platform::TWebView::OnReady);
    return S_OK;
  }

  // --- Events ---
  void NavigationStarting(ICoreWebView2NavigationStartingEventArgs& args) {
    LPWSTR uri = nullptr;
    // When the address cannot be read, the navigation is left to go ahead.
    if (FAILED(args.get_Uri(&uri))) return;
    const std::u16string address = TakeText(uri);
    // The engine ignores a cancel of an empty document's navigation.
    if (IsOnHost(address, settings.virtualHost) || platform::IsEmptyDocumentAddress(address)) return;
    // Off-host addresses are cancelled and handed to OnExternalAddress.
    args.put_Cancel(TRUE);
    Notify(&platform::TWebView::OnExternalAddress, address);
  }

  void NewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs& args) {
    args.put_Handled(TRUE);  // and no new window is given: none opens
    LPWSTR uri = nullptr;
    if (FAILED(args.get_Uri(&uri))) return;
    const std::u16string address = TakeText(uri);
    // Empty documents are dropped without notice.
    if (platform::IsEmptyDocumentAddress(address)) return;
    Notify(&platform::TWebView::OnExternalAddress, address);
  }

  void WebMessage(ICoreWebView2WebMessageReceivedEventArgs& args) {
    LPWSTR source = nullptr;
    if (FAILED(args.get_Source(&source))) return;
    const std::u16string from = TakeText(source);
    LPWSTR json = nullptr;
    // If either getter fails, the message is dropped.
    if (FAILED(args.get_WebMessageAsJson(&json))) return;
    Notify(&platform::TWebView::OnWebMessage, from, TakeText(json));
  }

  void ProcessFailed(ICoreWebView2ProcessFailedEventArgs& args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (FAILED(args.get_ProcessFailedKind(&kind))) return;
    // The others (a hung page, helper processes) the engine recovers from by itself.
    if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED &&
        kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED)
      return;
    // A process failure keeps the engine's objects; only ready is cleared by Fail.
    Fail(WebViewFailure::ProcessFailed, HRESULT_FROM_WIN32(ERROR_PROCESS_ABORTED));
  }

  void AcceleratorKey(ICoreWebView2AcceleratorKeyPressedEventArgs& args) {
    COREWEBVIEW2_KEY_EVENT_KIND kind{};
    UINT key = 0;
    if (FAILED(args.get_KeyEventKind(&kind)) || FAILED(args.get_VirtualKey(&key))) return;
    COREWEBVIEW2_PHYSICAL_KEY_STATUS status{};
    // Its result is not checked; on failure the status stays zeroed, so alt then comes from the
    // message kind alone.
    args.get_PhysicalKeyStatus(&status);
    const UINT message = KeyMessage(kind);
    if (message == 0) return;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool alt = status.IsMenuKeyDown || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    // Only key downs are marked handled; every event, handled or not, still goes to OnKey.
    if (down && IsBrowserKey(key, alt)) args.put_Handled(TRUE);
    Notify(&platform::TWebView::OnKey, static_cast<platform::UINT>(message), static_cast<platform::WPARAM>(key));
  }

  // --- Scripts ---
  void ExecuteScript(const std::u16string& script, platform::TWebView::ScriptDone done) {
    const std::uint64_t id = nextScript++;
    // Each call gets an entry even when it fails at once, so results keep the order of the calls.
    scripts.push_back(PendingScript{id, std::move(done), false, S_OK, {}});
    // Before the view is ready the call completes with ERROR_INVALID_STATE, handed over through
    // the queue.
    if (!ready || !webview) return CompleteLater(id, HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    std::weak_ptr<Core> weak = weak_from_this();
    const auto handler = ExecuteScriptCompletedHandler::Make([weak, id](HRESULT result, LPCWSTR json) {
      if (const auto core = weak.lock(); core && !core->closed) {
        // A success without JSON becomes "null"; a failure carries empty text.
        core->Complete(id, result, SUCCEEDED(result) ? (json ? win32::FromW(json) : u"null") : u"");
        // For calls 0 and 1, if 1 answers first it waits; when 0 answers, the flush hands over 0
        // and then 1.
        core->FlushScripts();
      }
      return S_OK;
    });
    const HRESULT hr = webview->ExecuteScript(W(script).c_str(), handler.Get());
    if (FAILED(hr)) CompleteLater(id, hr);
  }

  void Complete(std::uint64_t id, HRESULT result, std::u16string json) {
    // An id that is no longer queued, as after Close cleared the list, is ignored.
    for (auto& pending : scripts)
      if (pending.id == id) {
        pending.complete = true;
        pending.result = result;
        pending.json = std::move(json);
        return;
      }
  }
  void CompleteLater(std::uint64_t id, HRESULT result) {
    Complete(id, result, u"");
    // Capturing this is enough because queued work runs only from RunLater, which holds the Core
    // and stops once closed.
    Later([this] { FlushScripts(); });
  }
  // Hands over the results whose earlier calls have all answered.
  void FlushScripts() {
    // A nested call returns at once; the outer loop still picks up results completed meanwhile.
    if (flushing) return;
    const auto keep = shared_from_this();
    flushing = true;
    // Stops at the first call still waiting, so no later result overtakes it.
    while (!closed && !scripts.empty() && scripts.front().complete) {
      PendingScript pending = std::move(scripts.front());
      scripts.pop_front();
      Call(pending.done, pending.result, pending.json);
    }
    flushing = false;
  }

  // --- Failure and close ---
  void FailLater(WebViewFailure failure, HRESULT result) {
    // Deferred for the same reason as in CreateController.
    Later([this, failure, result] { Fail(failure, result); });
  }
  void Fail(WebViewFailure failure, HRESULT result) {
    ready = false;
    // Only a creation failure releases the engine; after a process failure the objects stay.
    if (failure == WebViewFailure::Creation) ReleaseEngine();
    Notify(&platform::TWebView::OnFailure, failure, static_cast<platform::HRESULT>(result));
  }

  // The engine's objects, in the reverse order of their making.
  void ReleaseEngine() {
    // The key handler was added on the controller, the others on the view; removal runs in the
    // reverse order of adding.
    if (controller && keysAdded) controller->remove_AcceleratorKeyPressed(keys);
    if (webview) {
      if (webMessagesAdded) webview->remove_WebMessageReceived(webMessages);
      if (processFailedAdded) webview->remove_ProcessFailed(processFailed);
      if (navigationCompletedAdded) webview->remove_NavigationCompleted(navigationCompleted);
      if (newWindowAdded) webview->remove_NewWindowRequested(newWindow);
      if (navigationStartingAdded) webview->remove_NavigationStarting(navigationStarting);
    }
    keysAdded = processFailedAdded = navigationCompletedAdded = newWindowAdded = navigationStartingAdded =
        webMessagesAdded = false;
    webview.Reset();
    // The controller is closed only after the view's handlers are removed and the view is
    // released.
    if (controller) controller->Close();
    controller.Reset();
  }

  void Close() {
    // Close runs once; the destructor's second call does nothing.
    if (closed) return;
    closed = true;
    ready = false;
    // Pending scripts and queued work are dropped without their callbacks running.
    scripts.clear();
    later.clear();
    ReleaseEngine();
    // If this was the last view holding the environment, it goes and CurrentEnvironment expires.
    environment.reset();
  }

  // --- The host window ---
  // Its own visibility, not its form's: the view is mostly made before its form is shown, and
  // showing a form tells its children nothing.
  bool HostShown() const { return (::GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE) != 0; }
  void Resize() {
    // Before the controller exists there is nothing to size; SetUp sets the first bounds itself.
    if (!controller) return;
    ::RECT bounds{};
    ::GetClientRect(host, &bounds);
    controller->put_Bounds(bounds);
  }
  void Show(bool visible) {
    if (controller) controller->put_IsVisible(visible ? TRUE : FALSE);
  }
  void Focus() {
    if (controller) controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }
  void ParentMoved() {
    if (controller) controller->NotifyParentWindowPositionChanged();
  }
};

void SharedEnvironment::Create(const std::shared_ptr<SharedEnvironment>& self,
                               const platform::WebViewSettings& settings) {
  // A weak reference, so a late answer for an environment no view holds any more is ignored.
  std::weak_ptr<SharedEnvironment> weak = self;
  const auto handler = EnvironmentCompletedHandler::Make([weak](HRESULT result, ICoreWebView2Environment* created) {
    if (const auto environment = weak.lock()) environment->Completed(result, created);
    return S_OK;
  });
  const auto options = MakeEnvironmentOptions(W(settings.browserArguments));
  const HRESULT hr = win32::CreateEngineEnvironment(W(settings.userDataFolder), options.Get(), handler.Get());
  // A synchronous failure marks the environment Failed and tells each waiting view through its
  // queue.
  if (FAILED(hr)) {
    state = State::Failed;
    failure = hr;
    for (const auto& w : std::exchange(waiting, {}))
      if (const auto core = w.lock(); core && !core->closed) core->FailLater(WebViewFailure::Creation, hr);
  }
}

void SharedEnvironment::Completed(HRESULT result, ICoreWebView2Environment* created) {
  // Only the first answer counts, and none after a synchronous failure.
  if (state != State::Creating) return;
  if (SUCCEEDED(result) && !created) result = E_UNEXPECTED;
  if (SUCCEEDED(result)) {
    state = State::Ready;
    environment = ComPtr<ICoreWebView2Environment>::Share(created);
  } else {
    state = State::Failed;
    failure = result;
  }
  // std::exchange empties the list before the calls, so each view is told once.
  for (const auto& w : std::exchange(waiting, {})) {
    const auto core = w.lock();
    if (!core || core->closed) continue;
    if (state == State::Ready)
      core->CreateController();
    else
      core->Fail(WebViewFailure::Creation, result);
  }
}

// The pointer the TWebView constructor stores and its destructor clears; null outside that span.
Core* CoreOf(::HWND window) { return reinterpret_cast<Core*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK HostProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages without a Core, before construction ends or after destruction, get only default
  // handling.
  if (Core* core = CoreOf(window)) {
    switch (message) {
      case kRunLater:
        core->RunLater();
        return 0;
      case WM_SIZE:
        core->Resize();
        return 0;
      case WM_SHOWWINDOW:
        core->Show(wParam != 0);
        // Falls through to DefWindowProcW after telling the engine.
        break;
      case WM_SETFOCUS:
        // The focus belongs in the engine's own window.
        core->Focus();
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

::HWND CreateHost(::HWND parent) {
  // Registered once per process; if registration fails, CreateWindowExW below fails and EOSError
  // is thrown.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // The Windows convention of a system color index plus one as the class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostClass;
    return ::RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  ::RECT client{};
  ::GetClientRect(parent, &client);
  // The host fills the parent's client area; WS_CLIPCHILDREN keeps it from painting over the
  // engine's window.
  const ::HWND window =
      ::CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, 0,
                        0, client.right, client.bottom, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!window) throw platform::EOSError("Cannot create the web view window", ::GetLastError());
  return window;
}

}  // namespace

namespace platform {

struct TWebView::Impl {
  std::shared_ptr<Core> core;
};

// alClient, so Realign keeps the view filling its form.
TWebView::TWebView(TForm& parent, const WebViewSettings& settings) : TControl(parent, TAlign::alClient) {
  const ::HWND host = CreateHost(reinterpret_cast<::HWND>(parent.Handle()));
  // Attach subclasses the host, so ControlProc sees keys before HostProc.
  Attach(reinterpret_cast<HWND>(host));
  impl_ = std::make_unique<Impl>();
  impl_->core = std::make_shared<Core>(*this, settings, host);
  ::SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_->core.get()));
  impl_->core->Start();
}

TWebView::~TWebView() {
  if (!impl_) return;
  // The view pointer and the window's link are cleared, so Notify stops and HostProc stops
  // reaching the Core once impl_ is freed.
  impl_->core->Close();
  impl_->core->view = nullptr;
  ::SetWindowLongPtrW(impl_->core->host, GWLP_USERDATA, 0);
}

bool TWebView::Ready() const { return impl_->core->ready && !impl_->core->closed; }

void TWebView::ExecuteScript(const std::u16string& script, ScriptDone done) {
  // After Close the call is dropped and done is never called.
  if (impl_->core->closed) return;
  impl_->core->ExecuteScript(script, std::move(done));
}

void TWebView::Focus() {
  if (!impl_->core->closed) impl_->core->Focus();
}

void TWebView::ParentMoved() {
  if (!impl_->core->closed) impl_->core->ParentMoved();
}

// May be called before destruction; the destructor's own Close then does nothing.
void TWebView::Close() { impl_->core->Close(); }

}  // namespace platform
