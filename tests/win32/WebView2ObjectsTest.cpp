// The launcher's own COM objects for the engine: the handlers and the environment's options.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/WebView2Handlers.h"

namespace {

using namespace webview2;

// Strings the objects hand out are the caller's to free with CoTaskMemFree, as COM requires; a
// null becomes "<null>", so a test can tell a missing string from an empty one.
std::wstring Take(LPWSTR text) {
  std::wstring out = text ? text : L"<null>";
  ::CoTaskMemFree(text);
  return out;
}

TEST(WebView2Objects, HandlerAnswersItsOwnInterfaceAndCallsItsFunction) {
  // alive's use count follows the handler's copy of the lambda: 2 while the handler holds it, and
  // back to 1 once the handler and its function are freed.
  auto alive = std::make_shared<int>(0);
  std::wstring got;
  HRESULT gotResult = S_OK;
  {
    auto handler = ExecuteScriptCompletedHandler::Make([alive, &got, &gotResult](HRESULT result, LPCWSTR json) {
      gotResult = result;
      got = json;
      return S_OK;
    });
    EXPECT_EQ(alive.use_count(), 2);

    // out is set to a non-null value first, so the check proves that a refused query writes null,
    // as COM requires.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(handler->QueryInterface(IID_ICoreWebView2NavigationCompletedEventHandler, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Both IUnknown and the handler's own IID must give the very same pointer, and each successful
    // query adds a reference, which Release gives back.
    for (const IID* iid : {&IID_IUnknown, &IID_ICoreWebView2ExecuteScriptCompletedHandler}) {
      ASSERT_EQ(handler->QueryInterface(*iid, &out), S_OK);
      EXPECT_EQ(out, static_cast<void*>(handler.Get()));
      static_cast<IUnknown*>(out)->Release();
    }

    // Called through the interface, as the engine calls it.
    ICoreWebView2ExecuteScriptCompletedHandler* raw = handler.Get();
    // Invoke passes the result and JSON straight to the function and returns the function's own
    // result.
    EXPECT_EQ(raw->Invoke(E_FAIL, L"\"text\""), S_OK);
    EXPECT_EQ(gotResult, E_FAIL);
    EXPECT_EQ(got, L"\"text\"");
  }
  EXPECT_EQ(alive.use_count(), 1) << "the last release frees the handler and its function";
}

TEST(WebView2Objects, HandlerSurvivesLosingItsLastReferenceWhileItRuns) {
  ole::ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> handler;
  std::wstring got;
  // The function drops the only outside reference in the middle of Invoke and then still writes
  // got, so the handler and its captured function must live on until Invoke returns.
  handler = AddScriptCompletedHandler::Make([&handler, &got](HRESULT, LPCWSTR id) {
    handler.Reset();  // the view lets go of it inside the call
    got = id;
    return S_OK;
  });
  // The raw pointer is taken first because handler is empty once the call has run.
  ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* raw = handler.Get();
  EXPECT_EQ(raw->Invoke(S_OK, L"script-1"), S_OK);
  EXPECT_EQ(got, L"script-1");
  EXPECT_FALSE(handler);
}

// The engine may take and drop references from threads of its own: no count may get lost.
TEST(WebView2Objects, ReferenceCountsHoldUnderThreads) {
  const auto handler = ExecuteScriptCompletedHandler::Make([](HRESULT, LPCWSTR) { return S_OK; });
  const auto options = MakeEnvironmentOptions(L"");
  const std::vector<IUnknown*> objects = {handler.Get(), options.Get()};
  for (IUnknown* object : objects) {
    constexpr ULONG kRounds = 1000000;
    // Each thread counts waiting down and spins until both have started, so their AddRef loops
    // overlap instead of running one after the other.
    std::atomic<int> waiting{2};
    auto addRefs = [&] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
      }
      for (ULONG i = 0; i < kRounds; ++i) object->AddRef();
    };
    std::thread a(addRefs);
    std::thread b(addRefs);
    a.join();
    b.join();
    // The maker's reference, the two threads' and this one.
    ASSERT_EQ(object->AddRef(), 2 * kRounds + 2);
    object->Release();
    auto releases = [&] {
      for (ULONG i = 0; i < kRounds; ++i) object->Release();
    };
    std::thread c(releases);
    std::thread d(releases);
    c.join();
    d.join();
    // After the 2000000 releases only the maker's reference is left, so AddRef must return 2 and
    // Release 1; any lost increment or decrement shows up as a different number.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
  }
}

TEST(WebView2Objects, EnvironmentOptions) {
  const auto options = MakeEnvironmentOptions(L"--autoplay-policy=no-user-gesture-required");
  LPWSTR text = nullptr;
  ASSERT_EQ(options->get_AdditionalBrowserArguments(&text), S_OK);
  EXPECT_EQ(Take(text), L"--autoplay-policy=no-user-gesture-required");
  ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&text), S_OK);
  // The target version is fixed and does not depend on the arguments passed in.
  EXPECT_EQ(Take(text), L"89.0.774.44");
  ASSERT_EQ(options->get_Language(&text), S_OK);
  EXPECT_EQ(Take(text), L"<null>") << "no language: the engine takes the system's";
  // A null out pointer is refused with E_POINTER rather than written through.
  EXPECT_EQ(options->get_Language(nullptr), E_POINTER);

  ASSERT_EQ(options->put_Language(L"de-DE"), S_OK);
  ASSERT_EQ(options->get_Language(&text), S_OK);
  EXPECT_EQ(Take(text), L"de-DE");
  BOOL allow = TRUE;
  ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&allow), S_OK);
  // Single sign-on reads as off even though allow started as TRUE, which shows the getter wrote
  // it.
  EXPECT_FALSE(allow);

  // Empty arguments read back as null, not as an empty string.
  const auto none = MakeEnvironmentOptions(L"");
  ASSERT_EQ(none->get_AdditionalBrowserArguments(&text), S_OK);
  EXPECT_EQ(Take(text), L"<null>");

  IUnknown* asked = nullptr;
  ASSERT_EQ(options->QueryInterface(IID_ICoreWebView2EnvironmentOptions, reinterpret_cast<void**>(&asked)), S_OK);
  asked->Release();
  // The options object answers only for its own interfaces and refuses any other.
  EXPECT_EQ(options->QueryInterface(IID_ICoreWebView2Settings, reinterpret_cast<void**>(&asked)), E_NOINTERFACE);
}

}  // namespace
