// The web view control under Wine against the stand-in WebView2 runtime (Chromium through the
// relay, tests/fixtures/standin-webview2): found as the loader DLL beside a program and as an
// installed runtime, a book page served from the virtual host, scripts and their answers in order,
// the book's rules for navigations, new windows and keys, sizing, and nothing after Close.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "WebViewForm.h"
#include "bridge/PageKeys.h"
#include "platform/Ui.h"
#include "platform/WebView.h"
#include "support/TestFiles.h"

#ifdef PWV_STANDIN_WEBVIEW2_LOADER

using namespace std::chrono_literals;

namespace {

constexpr char16_t kHost[] = u"book.pagewickvantro.example";
constexpr wchar_t kClientState[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// A Linux path of the build as Wine sees it.
std::string FromLinux(const std::string& path) {
  std::string out = "Z:" + path;
  for (auto& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string A(const std::u16string& text) { return std::string(text.begin(), text.end()); }

void Copy(const std::string& from, const std::string& to) {
  testsupport::WriteTestFile(to, testsupport::ReadTestFile(from));
}

using uitest::PumpUntil;
using WebViewForm = uitest::WebViewForm;

class WebViewStandin : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    book_ = testsupport::ScratchFolder();
    testsupport::WriteTestFile(book_ + "index.html",
                               "<!doctype html><script>window.pageSawCreated = window.created === true;"
                               "window.keys = '';"
                               "addEventListener('keydown', function (e) { window.keys += e.keyCode + ';'; });"
                               "</script><body>Book</body>");
    testsupport::WriteTestFile(book_ + "data\\notes.txt", "served text");
    profile_ = testsupport::ScratchFolder() + "Engine";
  }
  void TearDown() override { ::CoUninitialize(); }

  platform::WebViewSettings Settings() const {
    platform::WebViewSettings settings;
    settings.userDataFolder = U(profile_);
    settings.browserArguments = u"--autoplay-policy=no-user-gesture-required";
    settings.virtualHost = kHost;
    settings.hostFolder = U(book_);
    settings.documentCreatedScript = u"window.created = true;";
    settings.startAddress = std::u16string(u"https://") + kHost + u"/index.html?pn=3";
    return settings;
  }

  // The loader DLL beside a program folder, found as the launcher finds it.
  void UseLoaderDll() {
    const std::string program = testsupport::ScratchFolder();
    Copy(FromLinux(PWV_STANDIN_WEBVIEW2_LOADER), program + "WebView2Loader.dll");
    const auto found = platform::FindEngineRuntime(program);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->load, platform::EngineLoad::LoaderDll);
  }

  std::string book_;
  std::string profile_;
};

TEST_F(WebViewStandin, OpensTheBookPageAndAnswersScriptsInOrder) {
  UseLoaderDll();
  auto form = platform::CreateForm<WebViewForm>(Settings());
  form->Show();
  EXPECT_FALSE(form->view->Ready());
  ASSERT_TRUE(PumpUntil([&] { return form->ready > 0 || !form->failures.empty(); }));
  ASSERT_TRUE(form->failures.empty()) << std::hex << form->failures[0].result;
  EXPECT_EQ(form->ready, 1);
  EXPECT_TRUE(form->view->Ready());
  ASSERT_TRUE(PumpUntil([&] { return !form->completed.empty(); }));
  EXPECT_EQ(form->completed, std::vector<bool>{true});

  // The document-created script ran before the page's own.
  EXPECT_EQ(form->RunUntil("window.pageSawCreated", "true"), "true");
  EXPECT_EQ(form->Run("location.href"), "\"https://book.pagewickvantro.example/index.html?pn=3\"");

  // Many calls at once: the answers come in the order of the calls, with the engine's JSON.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"6 * 7", "42"},
      {"'a\"b'", "\"a\\\"b\""},
      {"undefined", "null"},
      {"throw new Error('no')", "null"},
      {"({n: 1, t: 'x'})", "{\"n\":1,\"t\":\"x\"}"},
      {"document.body.textContent", "\"Book\""},
  };
  std::vector<std::string> answers;
  for (const auto& c : cases)
    form->view->ExecuteScript(U(c.first), [&answers](platform::HRESULT result, const std::u16string& json) {
      answers.push_back(FAILED(result) ? "failed" : A(json));
    });
  EXPECT_TRUE(answers.empty()) << "answers come later";
  ASSERT_TRUE(PumpUntil([&] { return answers.size() == cases.size(); }));
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(answers[i], cases[i].second) << cases[i].first;

  // The book's folder is served from the virtual host; nothing outside it.
  const std::string get =
      "(function (p) { var r = new XMLHttpRequest(); r.open('GET', p, false); r.send();"
      " return r.status + ':' + r.responseText; })";
  EXPECT_EQ(form->Run(get + "('/data/notes.txt')"), "\"200:served text\"");
  EXPECT_EQ(form->Run(get + "('/data/missing.txt')").substr(0, 5), "\"404:");
}

TEST_F(WebViewStandin, ABookStaysABook) {
  UseLoaderDll();
  auto form = platform::CreateForm<WebViewForm>(Settings());
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return !form->completed.empty(); }));

  // Leaving the host: the address goes to the reader's browser, the book stays.
  form->Run("location.href = 'https://example.com/elsewhere'; 0");
  ASSERT_TRUE(PumpUntil([&] { return !form->external.empty(); }));
  EXPECT_EQ(form->external[0], "https://example.com/elsewhere");
  uitest::PumpFor(200ms);
  EXPECT_EQ(form->Run("location.host"), "\"book.pagewickvantro.example\"");
  // Pages of the book itself open in the view.
  form->Run("location.href = '/index.html?pn=4'; 0");
  EXPECT_EQ(form->RunUntil("location.search", "\"?pn=4\""), "\"?pn=4\"");
  EXPECT_EQ(form->external.size(), 1u);

  // A new window: the browser gets the address, no window opens.
  form->Run("window.open('https://example.org/new'); 0");
  ASSERT_TRUE(PumpUntil([&] { return form->external.size() == 2; }));
  EXPECT_EQ(form->external[1], "https://example.org/new");

  // Keys in the page: the host hears of them; the browser's own (F5) never reach the page.
  const HWND page =
      ::FindWindowExW(reinterpret_cast<HWND>(form->view->Handle()), nullptr, L"PwvStandinWebView", nullptr);
  ASSERT_TRUE(page);
  ::PostMessageW(page, WM_KEYDOWN, VK_F5, 0x003F0001);
  ::PostMessageW(page, WM_KEYDOWN, VK_RIGHT, 0x014D0001);
  ::PostMessageW(page, WM_KEYUP, VK_RIGHT, 0xC14D0001);
  ASSERT_TRUE(PumpUntil([&] { return form->keys.size() >= 3; }));
  using Key = std::pair<platform::UINT, platform::WPARAM>;
  EXPECT_EQ(form->keys, (std::vector<Key>{{WM_KEYDOWN, VK_F5}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}));
  EXPECT_EQ(form->RunUntil("window.keys", "\"39;\""), "\"39;\"");
  EXPECT_EQ(form->Run("location.search"), "\"?pn=4\"") << "F5 did not reload";
  // With Ctrl held, reload, print and zoom stay off the page; other shortcuts reach it.
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  ::SetKeyboardState(state);
  const std::vector<platform::WPARAM> shortcuts = {'R', 'P', VK_OEM_PLUS, '0', 'A'};
  for (const auto key : shortcuts) ::PostMessageW(page, WM_KEYDOWN, key, 1);
  PumpUntil([&] { return form->keys.size() >= 3 + shortcuts.size(); }, 10s);
  state[VK_CONTROL] = 0;
  ::SetKeyboardState(state);
  ASSERT_EQ(form->keys.size(), 3 + shortcuts.size());
  for (size_t i = 0; i < shortcuts.size(); ++i) EXPECT_EQ(form->keys[3 + i].second, shortcuts[i]);
  EXPECT_EQ(form->RunUntil("window.keys", "\"39;65;\""), "\"39;65;\"");
  // Alt+Left (back) stays off the page; Left alone reaches it.
  ::PostMessageW(page, WM_SYSKEYDOWN, VK_LEFT, 0x214B0001);
  ::PostMessageW(page, WM_KEYDOWN, VK_LEFT, 0x014B0001);
  PumpUntil([&] { return form->keys.size() >= 5 + shortcuts.size(); }, 10s);
  ASSERT_EQ(form->keys.size(), 5 + shortcuts.size());
  EXPECT_EQ(form->keys[3 + shortcuts.size()], (Key{WM_SYSKEYDOWN, VK_LEFT}));
  EXPECT_EQ(form->RunUntil("window.keys", "\"39;65;37;\""), "\"39;65;37;\"");

  // The page's window follows the form's size; the focus goes into it.
  form->SetClientSize(500, 300);
  RECT bounds{};
  PumpUntil([&] { return ::GetClientRect(page, &bounds) && bounds.right == 500 && bounds.bottom == 300; }, 5s);
  EXPECT_EQ(bounds.right, 500);
  EXPECT_EQ(bounds.bottom, 300);
  form->view->Focus();
  PumpUntil([&] { return ::GetFocus() == page; }, 5s);
  EXPECT_EQ(::GetFocus(), page);
}

// What a page posts with window.chrome.webview.postMessage reaches the host with the address of
// its document; the book's key script reports keys typed into the view's window, in the top page
// and in a frame of the book (through the top page).
TEST_F(WebViewStandin, WebMessagesAndKeysTypedIntoThePage) {
  testsupport::WriteTestFile(book_ + "frame.html", "<!doctype html><body>Frame</body>");
  UseLoaderDll();
  auto settings = Settings();
  settings.documentCreatedScript = U(kPageKeysScript);
  auto form = platform::CreateForm<WebViewForm>(settings);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return !form->completed.empty(); }));
  const std::string top = "https://book.pagewickvantro.example/index.html?pn=3";

  form->Run("chrome.webview.postMessage({a: 'b'}); chrome.webview.postMessage('text'); 0");
  ASSERT_TRUE(PumpUntil([&] { return form->messages.size() == 2; }));
  using Message = std::pair<std::string, std::string>;
  EXPECT_EQ(form->messages, (std::vector<Message>{{top, "{\"a\":\"b\"}"}, {top, "\"text\""}}));
  // A script's made-up key event is no key of the reader's.
  form->Run("dispatchEvent(new KeyboardEvent('keyup', {keyCode: 70})); 0");

  // Typed into the view's window, as a keyboard reaches it.
  const HWND page =
      ::FindWindowExW(reinterpret_cast<HWND>(form->view->Handle()), nullptr, L"PwvStandinWebView", nullptr);
  ASSERT_TRUE(page);
  form->messages.clear();
  ::PostMessageW(page, WM_KEYDOWN, 'D', 0x00200001);
  ::PostMessageW(page, WM_KEYUP, 'D', static_cast<LPARAM>(0xC0200001));
  ASSERT_TRUE(PumpUntil([&] { return form->messages.size() == 2; }, 10s));
  EXPECT_EQ(form->messages, (std::vector<Message>{
                                {top, "{\"pwvKey\":\"down\",\"keyCode\":68,\"ctrl\":false,\"alt\":false}"},
                                {top, "{\"pwvKey\":\"up\",\"keyCode\":68,\"ctrl\":false,\"alt\":false}"}}))
      << "keys in the order the page saw them, nothing made up by a script";

  // In a frame of the book.
  form->Run("var f = document.createElement('iframe'); f.src = '/frame.html'; f.id = 'fr';"
            " document.body.appendChild(f); 0");
  // The frame's first document is an empty one, complete at once: wait for its own.
  const std::string frameLoaded =
      "(function () { var d = document.getElementById('fr').contentDocument;"
      " return d.location.pathname + ' ' + d.readyState; })()";
  ASSERT_EQ(form->RunUntil(frameLoaded, "\"/frame.html complete\""), "\"/frame.html complete\"");
  form->Run("document.getElementById('fr').contentWindow.focus(); 0");
  form->messages.clear();
  ::PostMessageW(page, WM_KEYUP, 'E', static_cast<LPARAM>(0xC0120001));
  ASSERT_TRUE(PumpUntil([&] { return form->messages.size() == 1; }, 10s));
  EXPECT_EQ(form->messages[0],
            (Message{top, "{\"pwvKey\":\"up\",\"keyCode\":69,\"ctrl\":false,\"alt\":false}"}));
  EXPECT_EQ(form->Run("document.activeElement.id"), "\"fr\"") << "the key went to the frame";
}

// Navigations and new windows that leave the book are cancelled and reported; an empty document
// (about:blank) is let be, for a navigation and for a new window.
TEST_F(WebViewStandin, AddressesOutsideTheBookAndEmptyDocuments) {
  UseLoaderDll();
  auto form = platform::CreateForm<WebViewForm>(Settings());
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return !form->completed.empty(); }));
  const std::vector<std::string> outside = {
      "https://example.org/x", "mailto:reader@example.org", "ms-settings:windowsupdate",
      "search-ms:query=x", "pwv-unknown:open",
  };
  for (const auto& address : outside) {
    SCOPED_TRACE(address);
    form->external.clear();
    form->Run("location.href = '" + address + "'; 0");
    ASSERT_TRUE(PumpUntil([&] { return !form->external.empty(); }, 10s));
    EXPECT_EQ(form->external[0], address);
    EXPECT_EQ(form->Run("location.host"), "\"book.pagewickvantro.example\"");
  }
  form->external.clear();
  form->Run("window.open('about:blank'); window.open('https://example.org/new'); 0");
  ASSERT_TRUE(PumpUntil([&] { return !form->external.empty(); }));
  uitest::PumpFor(300ms);
  EXPECT_EQ(form->external, std::vector<std::string>{"https://example.org/new"});
  // Not cancelled (the runtime would ignore it), not reported.
  form->external.clear();
  form->Run("location.href = 'about:blank'; 0");
  EXPECT_EQ(form->RunUntil("location.href", "\"about:blank\""), "\"about:blank\"");
  uitest::PumpFor(300ms);
  EXPECT_TRUE(form->external.empty());
}

// A book is no browser: the engine gets the settings off (the stand-in reports them and behaves
// by them), so a right click opens no menu and F12 no developer tools; and the engine hears when
// the form moved.
TEST_F(WebViewStandin, TheBrowsersMenuAndToolsStayClosedAndMovesAreTold) {
  UseLoaderDll();
  auto form = platform::CreateForm<WebViewForm>(Settings());
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return form->ready > 0 || !form->failures.empty(); }));
  ASSERT_TRUE(form->failures.empty());
  const HWND page =
      ::FindWindowExW(reinterpret_cast<HWND>(form->view->Handle()), nullptr, L"PwvStandinWebView", nullptr);
  ASSERT_TRUE(page);
  EXPECT_EQ(0, reinterpret_cast<INT_PTR>(::GetPropW(page, L"PwvStandinSettings")))
      << "developer tools (1), context menus (2) or status bar (4) left on";
  ::SendMessageW(page, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
  ::SendMessageW(page, WM_RBUTTONUP, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(nullptr, ::FindWindowW(L"PwvStandinContextMenu", nullptr));
  ::SendMessageW(page, WM_KEYDOWN, VK_F12, 0x00580001);
  EXPECT_EQ(nullptr, ::FindWindowW(L"PwvStandinDevTools", nullptr));

  form->view->ParentMoved();
  EXPECT_EQ(1, reinterpret_cast<INT_PTR>(::GetPropW(page, L"PwvStandinParentMoves")));
}

// A runtime that doesn't answer ICoreWebView2_3 (before 89.0.774.44) is too old for the view.
TEST_F(WebViewStandin, ARuntimeWithoutAnInterfaceTheViewNeedsIsTooOld) {
  UseLoaderDll();
  _putenv("PWV_STANDIN_AS_VERSION=88.0.705.81");
  auto form = platform::CreateForm<WebViewForm>(Settings());
  const bool answered = PumpUntil([&] { return form->ready > 0 || !form->failures.empty(); });
  _putenv("PWV_STANDIN_AS_VERSION=");
  ASSERT_TRUE(answered);
  ASSERT_EQ(form->failures.size(), 1u);
  EXPECT_EQ(form->failures[0].kind, platform::WebViewFailure::RuntimeTooOld);
  EXPECT_EQ(form->ready, 0);
}

TEST_F(WebViewStandin, NothingAnswersOnceClosedOrGone) {
  UseLoaderDll();
  auto form = platform::CreateForm<WebViewForm>(Settings());
  ASSERT_TRUE(PumpUntil([&] { return form->ready > 0; }));
  int answers = 0;
  form->view->ExecuteScript(u"1", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  form->view->Close();
  EXPECT_FALSE(form->view->Ready());
  form->view->ExecuteScript(u"2", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  form->view->Focus();
  uitest::PumpFor(500ms);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(form->failures.empty());

  // A view destroyed inside its own handler, with a call still out.
  auto second = platform::CreateForm<WebViewForm>(Settings());
  ASSERT_TRUE(PumpUntil([&] { return second->ready > 0; }));
  second->view->ExecuteScript(u"1", [&second](platform::HRESULT, const std::u16string&) { second->view.reset(); });
  second->view->ExecuteScript(u"2", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  ASSERT_TRUE(PumpUntil([&] { return !second->view; }, 10s));
  uitest::PumpFor(300ms);
  EXPECT_EQ(answers, 0);
}

TEST_F(WebViewStandin, TwoViewsShareTheEnvironment) {
  UseLoaderDll();
  auto book = platform::CreateForm<WebViewForm>(Settings());
  auto board = platform::CreateForm<WebViewForm>(Settings());
  ASSERT_TRUE(PumpUntil([&] { return book->ready > 0 && board->ready > 0; }));
  // Made while their forms were hidden, shown with them.
  book->Show();
  const HWND page =
      ::FindWindowExW(reinterpret_cast<HWND>(book->view->Handle()), nullptr, L"PwvStandinWebView", nullptr);
  ASSERT_TRUE(page);
  PumpUntil([&] { return ::IsWindowVisible(page) != FALSE; }, 5s);
  EXPECT_TRUE(::IsWindowVisible(page));
  book->Run("window.mine = 'book'");
  EXPECT_EQ(board->Run("typeof window.mine"), "\"undefined\"");
  EXPECT_EQ(book->Run("window.mine"), "\"book\"");
  // Local storage is the profile's: one view writes, the other reads.
  book->Run("localStorage.setItem('shared', 'yes')");
  EXPECT_EQ(board->Run("localStorage.getItem('shared')"), "\"yes\"");
}

TEST_F(WebViewStandin, InstalledRuntimeFromTheRegistry) {
  const std::string runtime = testsupport::ScratchFolder() + "120.0.2210.91";
  Copy(FromLinux(PWV_STANDIN_WEBVIEW2_RUNTIME), runtime + "\\EBWebView\\x86\\EmbeddedBrowserWebView.dll");
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kClientState, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                              &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring value(runtime.begin(), runtime.end());
  ::RegSetValueExW(key, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  const auto found = platform::FindEngineRuntime(testsupport::ScratchFolder());
  ::RegDeleteValueW(key, L"EBWebView");
  ::RegCloseKey(key);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->load, platform::EngineLoad::InstalledRuntime);
  EXPECT_EQ(A(found->version), "120.0.2210.91");

  auto form = platform::CreateForm<WebViewForm>(Settings());
  ASSERT_TRUE(PumpUntil([&] { return form->ready > 0 || !form->failures.empty(); }));
  ASSERT_TRUE(form->failures.empty()) << std::hex << form->failures[0].result;
  EXPECT_EQ(form->RunUntil("window.pageSawCreated", "true"), "true");
}

}  // namespace

#endif
