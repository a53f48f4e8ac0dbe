// The environment's options object. The runtime reads it through its getters while it creates the
// environment; the texts it gets are its own copies (CoTaskMemAlloc), as the interface says.
#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/WebView.h"
#include "platform/win32/WebView2Handlers.h"
#include "platform/win32/Wide.h"

namespace {

using namespace webview2;

class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions {
public:
  // The runtime with every interface the view asks for.
  explicit EnvironmentOptions(std::wstring arguments)
      : arguments_(std::move(arguments)), target_(platform::win32::ToW(platform::kLeastEngineVersion)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_ICoreWebView2EnvironmentOptions) return E_NOINTERFACE;
    *out = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) std::unique_ptr<EnvironmentOptions>{this};
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return Get(arguments_, value); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override { return Put(arguments_, value); }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return Get(language_, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return Put(language_, value); }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override { return Get(target_, value); }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override { return Put(target_, value); }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = singleSignOn_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
    singleSignOn_ = allow;
    return S_OK;
  }

private:
  // An empty text is no value: the getter answers null, as the SDK's own options do.
  static HRESULT Get(const std::wstring& text, LPWSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (text.empty()) return S_OK;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
    if (!copy) return E_OUTOFMEMORY;
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    *value = copy;
    return S_OK;
  }
  static HRESULT Put(std::wstring& text, LPCWSTR value) {
    text = value ? value : L"";
    return S_OK;
  }

  // The runtime may release it from a thread of its own.
  std::atomic<ULONG> references_{1};  // the maker's
  std::wstring arguments_;
  std::wstring language_;
  std::wstring target_;
  BOOL singleSignOn_ = FALSE;
};

}  // namespace

namespace webview2 {

ole::ComPtr<ICoreWebView2EnvironmentOptions> MakeEnvironmentOptions(const std::wstring& browserArguments) {
  auto object = std::make_unique<EnvironmentOptions>(browserArguments);
  return ole::ComPtr<ICoreWebView2EnvironmentOptions>::Attach(object.release());
}

}  // namespace webview2
