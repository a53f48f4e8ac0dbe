// The launcher's COM objects for the engine: one small reference-counted class per handler
// interface, calling a function; and the environment's options.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/win32/ComPtr.h"
#include "platform/win32/WebView2Declarations.h"

// Outside namespace platform: its HRESULT would hide the Win32 one.
namespace webview2 {

// Calls function on Invoke. The engine calls it on the user-interface thread, but may take and drop
// its references from threads of its own: the count is atomic.
template <class Interface, const IID& Iid, class... Args>
class Handler final : public Interface {
public:
  using Function = std::function<HRESULT(Args...)>;

  static ole::ComPtr<Interface> Make(Function function) {
    auto object = std::make_unique<Handler>(std::move(function));
    return ole::ComPtr<Interface>::Attach(object.release());
  }
  explicit Handler(Function function) : function_(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != Iid) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) std::unique_ptr<Handler>{this};
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    // The function may drop the last reference the engine or the view holds.
    const auto self = ole::ComPtr<Interface>::Share(this);
    return function_ ? function_(args...) : S_OK;
  }

private:
  std::atomic<ULONG> references_{1};  // the maker's
  Function function_;
};

using EnvironmentCompletedHandler =
    Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
            IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using ControllerCompletedHandler =
    Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
            IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using ExecuteScriptCompletedHandler = Handler<ICoreWebView2ExecuteScriptCompletedHandler,
                                              IID_ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>;
using AddScriptCompletedHandler =
    Handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
            IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using NavigationStartingHandler =
    Handler<ICoreWebView2NavigationStartingEventHandler, IID_ICoreWebView2NavigationStartingEventHandler,
            ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>;
using NavigationCompletedHandler =
    Handler<ICoreWebView2NavigationCompletedEventHandler, IID_ICoreWebView2NavigationCompletedEventHandler,
            ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*>;
using NewWindowRequestedHandler =
    Handler<ICoreWebView2NewWindowRequestedEventHandler, IID_ICoreWebView2NewWindowRequestedEventHandler,
            ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*>;
using ProcessFailedHandler = Handler<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler,
                                     ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>;
using AcceleratorKeyPressedHandler =
    Handler<ICoreWebView2AcceleratorKeyPressedEventHandler, IID_ICoreWebView2AcceleratorKeyPressedEventHandler,
            ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs*>;

using WebMessageReceivedHandler =
    Handler<ICoreWebView2WebMessageReceivedEventHandler, IID_ICoreWebView2WebMessageReceivedEventHandler,
            ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>;

// The options the environment is created with: the browser's extra arguments and the oldest
// runtime the launcher works with.
ole::ComPtr<ICoreWebView2EnvironmentOptions> MakeEnvironmentOptions(const std::wstring& browserArguments);

}  // namespace webview2
