/*
 * Sets up the sample book for end-to-end runs through the browser engine and gives the test
 * program ways to see into that engine. LayOutEngineBook copies the sample, the emulator, the
 * built movie and optionally the loader DLL, then adds the answering script to two pages.
 * SampleSol and SampleCount write and read the 58-byte stored file holding only the "opened"
 * count. InstalledRuntime moves the runtime's registry values aside for a test and puts them back.
 * EngineProbe opens its own view on the launcher's profile and the book's origin, then pumps
 * messages while it polls that view's scripts for storage, page answers and relay answers.
 */
#include "EngineBook.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Ui.h"
#include "platform/WebView.h"
#include "readerdata/EngineData.h"
#include "readerdata/UserData.h"
#include "support/TestFiles.h"

namespace e2e {

namespace {

constexpr char kHost[] = "book.pagewickvantro.example";
constexpr char kVersion[] = "120.0.2210.91";
constexpr wchar_t kClientState[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Added to the book's pages: runs what the probe hands over and answers on the same channel.
constexpr char kHandScript[] = R"(// e2e: answers the test's probe.
(function () {
  if (window.top !== window || typeof BroadcastChannel == "undefined") return;
  var channel = new BroadcastChannel("pwv-e2e");
  channel.onmessage = function (e) {
    var m = e.data;
    if (!m || m.to !== location.pathname) return;
    var answer;
    try { answer = { v: (0, eval)(m.run) }; } catch (x) { answer = { thrown: String(x) }; }
    try { channel.postMessage({ id: m.id, answer: answer }); }
    catch (x) { channel.postMessage({ id: m.id, answer: { v: String(answer.v) } }); }
  };
})();
)";

// Served from the probe's scratch folder on the book's host, so it shares the book's origin and
// local storage. sampleCount returns 0 with no item and -1 without the key marker. Otherwise it
// reads the 8 bytes at marker + 9, just past the 2 length bytes, the 6 letters and the type byte,
// as a big-endian double.
constexpr char kProbePage[] = R"(<!doctype html><title>probe</title><script>
var channel = new BroadcastChannel("pwv-e2e"), answers = {}, next = 0, othersWrote = 0, relayAnswer = null;
addEventListener("storage", function () { othersWrote++; });
channel.onmessage = function (e) { if (e.data && e.data.answer) answers[e.data.id] = e.data.answer; };
function ask(to, run) { var id = "p" + (++next); channel.postMessage({ to: to, run: run, id: id }); return id; }
function sampleCount() {
  var value = localStorage.getItem(")" "book.pagewickvantro.example//pwvsample01_reader" R"(");
  if (value === null) return 0;
  var bytes = atob(value), at = bytes.indexOf("\x00\x06opened\x00");
  if (at < 0) return -1;
  var view = new DataView(new ArrayBuffer(8));
  for (var j = 0; j < 8; j++) view.setUint8(j, bytes.charCodeAt(at + 9 + j));
  return view.getFloat64(0);
}
</script>)";

// Both conversions copy code unit by code unit, so they are exact only for ASCII text.
std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string A(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A JSON (and script) string literal of ASCII text.
std::string Quoted(const std::string& text) {
  // Only quote, backslash and newline are escaped; other control characters pass through. Example:
  // say "hi" becomes "say \"hi\"" with its outer quotes.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

void InsertBeforeHeadEnd(const std::string& path, const std::string& line) {
  std::string page = ReadFileAt(path);
  // The script goes before the first "</head>", so it loads while the head is parsed; a page
  // without one throws rather than running unprobed.
  const auto at = page.find("</head>");
  if (at == std::string::npos) throw std::runtime_error("no </head> in " + path);
  page.insert(at, line + "\r\n");
  testsupport::WriteTestFile(path, page);
}

// Keeps everything up to and including the last slash of either kind: "C:\a\b.dll" gives "C:\a\";
// with no slash, npos + 1 wraps to 0 and the result is empty.
std::string Folder(const std::string& file) { return file.substr(0, file.find_last_of("\\/") + 1); }

void PutBigEndian(std::string& out, std::uint64_t value, int bytes) {
  // Most significant byte first: value 18 with 2 bytes appends 0x00 0x12.
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void LayOutEngineBook(const BookFolder& book, bool loaderDll) {
  // Path() ends in a separator, dropped here for the copy's destination.
  CopyTree(SampleBook(), book.Path().substr(0, book.Path().size() - 1));
  CopyTree(WindowsPath(PWV_E2E_EMULATOR), book.Path() + "PagewickVantroSystem\\emulator");
  // The ActionScript 3 movie as its source builds it.
  if (!::CopyFileA(WindowsPath(PWV_E2E_AS3_MOVIE).c_str(), (book.Path() + "sample_opf_files\\notes3.swf").c_str(),
                   FALSE))
    throw std::runtime_error("cannot place the built ActionScript 3 movie");
  // Written at the book's root, which the inserted tag reaches as the absolute path
  // "/pwv-e2e-hand.js" on the virtual host.
  book.Write("pwv-e2e-hand.js", kHandScript);
  const std::string hand = "<script src=\"/pwv-e2e-hand.js\"></script>";
  InsertBeforeHeadEnd(book.Page(), hand);
  // Needs the emulator copied above, since whiteboard.html comes with it.
  InsertBeforeHeadEnd(book.Path() + "PagewickVantroSystem\\emulator\\whiteboard.html", hand);
  if (loaderDll && !::CopyFileA(WindowsPath(PWV_STANDIN_WEBVIEW2_LOADER).c_str(),
                                (book.Path() + "WebView2Loader.dll").c_str(), FALSE))
    throw std::runtime_error("cannot place the stand-in loader DLL");
}

// Signature, length, "TCSO", the fixed bytes, the name, AMF0, then "opened" = count.
std::string SampleSol(double count) {
  // Body bytes: 4 + 6 + 2 + 18 for the name + 4 + 2 + 6 for "opened" + 1 type byte + 8 + 1
  // trailing = 52. With the 2 leading bytes and the 4-byte length, that makes 58.
  const std::string name = "pwvsample01_reader";
  std::string body = "TCSO";
  body += std::string("\x00\x04\x00\x00\x00\x00", 6);
  PutBigEndian(body, name.size(), 2);
  body += name;
  body += std::string(4, '\0');
  PutBigEndian(body, 6, 2);
  body += "opened";
  body += '\0';
  std::uint64_t bits = 0;
  // The double's bit pattern, written big-endian, so 1.0 appears as 3F F0 00 00 00 00 00 00.
  std::memcpy(&bits, &count, sizeof bits);
  PutBigEndian(body, bits, 8);
  body += '\0';
  std::string file("\x00\xBF", 2);
  PutBigEndian(file, body.size(), 4);
  return file + body;
}

std::optional<double> SampleCount(const std::string& sol) {
  // Every sample file has the same size and the same first 48 bytes whatever the count, so
  // SampleSol(0) serves as the template. Bytes 0 to 47 end with "opened"; byte 48 is the type byte
  // and 49 to 56 hold the count.
  if (sol.size() != SampleSol(0).size() || sol.compare(0, 48, SampleSol(0), 0, 48) != 0) return std::nullopt;
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(sol[49 + i]);
  double count = 0;
  std::memcpy(&count, &bits, sizeof count);
  return count;
}

std::string SamplePerUserFile() {
  return GetCustomizedFolder() + "\\" + kSampleBookId + "\\" + kSampleBookId + "_reader.sol";
}

std::string RelayLogTail(size_t lines) {
  const char* port = std::getenv("PWV_STANDIN_RELAY");
  // The variable's value is used as a file path: the log is relay.log in that file's folder. A
  // value without a slash, or an unset variable, gives "".
  std::string file = port ? port : "";
  const size_t slash = file.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  file = file.substr(0, slash + 1) + "relay.log";
  const std::string text = ReadFileAt(file);
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0;) {
    at = text.rfind('\n', at - 1);
    if (at != std::string::npos) ++n;
  }
  return at == std::string::npos ? text : text.substr(at + 1);
}

std::string EmulatorHintAfterMouseover(const std::string& document) {
  // The document expression is pasted in unquoted, so it must be valid script that evaluates to a
  // document or null.
  return "(function () { var d = " + document + ";"
         " var p = d && d.querySelector('ruffle-player, ruffle-object, ruffle-embed');"
         " var root = p && p.shadowRoot; if (!root) return 'no player';"
         " var hint = root.getElementById('hardware-acceleration-modal'); if (!hint) return 'no hint';"
         " root.getElementById('container').dispatchEvent(new MouseEvent('mouseover'));"
         " return hint.classList.contains('hidden') ? 'not opened' : getComputedStyle(hint).display; })()";
}

void ClearSampleStores() {
  testsupport::RemoveScratch(GetCustomizedFolder() + "\\" + kSampleBookId);
  testsupport::RemoveScratch(GetEngineRecordFolder(kSampleBookId));
}

// --- InstalledRuntime ----------------------------------------------------------------------------

struct InstalledRuntime::Saved {
  // The runtime's value as found under each root before the test, or nothing when absent.
  std::optional<std::wstring> machine;
  std::optional<std::wstring> user;
};

namespace {

std::optional<std::wstring> TakeValue(HKEY root) {
  HKEY key = nullptr;
  // KEY_WOW64_32KEY uses the 32-bit registry view. A missing key means there is nothing to take
  // and nothing to delete.
  if (::RegOpenKeyExW(root, kClientState, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_32KEY, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  wchar_t value[1024] = {};
  // One wchar_t stays outside the read, so the zeroed buffer always ends in a terminator. A value
  // too long for it fails the query and is then neither returned nor deleted.
  DWORD bytes = sizeof value - sizeof(wchar_t);
  std::optional<std::wstring> taken;
  if (::RegQueryValueExW(key, L"EBWebView", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) ==
      ERROR_SUCCESS) {
    // Deleting after saving leaves the test without this value under this root, until the
    // destructor restores it.
    taken = value;
    ::RegDeleteValueW(key, L"EBWebView");
  }
  ::RegCloseKey(key);
  return taken;
}

void PutValue(HKEY root, const std::wstring& value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, kClientState, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot write the runtime's registry value");
  ::RegSetValueExW(key, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
}

std::wstring Wide(const std::string& text) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  // The counted length includes the terminator, which is dropped here. A failed conversion returns
  // 0 and gives an empty string.
  wide.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
  return wide;
}

}  // namespace

InstalledRuntime::InstalledRuntime(bool present) : saved_(std::make_unique<Saved>()) {
  // Both roots are cleared before anything else, so the test sees only what this constructor
  // installs, if anything.
  saved_->machine = TakeValue(HKEY_LOCAL_MACHINE);
  saved_->user = TakeValue(HKEY_CURRENT_USER);
  if (!present) return;
  root_ = testsupport::ScratchFolder();
  const std::string folder = root_ + kVersion;
  testsupport::WriteTestFile(folder + "\\EBWebView\\x86\\EmbeddedBrowserWebView.dll",
                             ReadFileAt(WindowsPath(PWV_STANDIN_WEBVIEW2_RUNTIME)));
  // Points HKCU at the version folder, the one holding the EBWebView\x86 copy of the runtime DLL.
  PutValue(HKEY_CURRENT_USER, Wide(folder));
}

InstalledRuntime::~InstalledRuntime() {
  // Removes the value the constructor wrote before restoring, so a user value that was absent
  // stays absent.
  TakeValue(HKEY_CURRENT_USER);
  if (saved_->machine) PutValue(HKEY_LOCAL_MACHINE, *saved_->machine);
  if (saved_->user) PutValue(HKEY_CURRENT_USER, *saved_->user);
  // root_ is set only when present was true.
  if (!root_.empty()) testsupport::RemoveScratch(root_);
}

std::optional<std::string> LoadedModule(DWORD processId, const std::string& fileName) {
  // Modules of both bitnesses in that process. A failed snapshot, for example of an ended process,
  // yields nothing.
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> found;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Module32First(snapshot, &entry); more && !found; more = ::Module32Next(snapshot, &entry))
    if (_stricmp(entry.szModule, fileName.c_str()) == 0) found = entry.szExePath;
  ::CloseHandle(snapshot);
  return found;
}

// --- EngineProbe ---------------------------------------------------------------------------------

struct EngineProbe::Form : platform::TForm {
  explicit Form(platform::WebViewSettings settings) : TForm(platform::TFormDesign{}), settings_(std::move(settings)) {}
  void FormCreate() override {
    view = std::make_unique<platform::TWebView>(*this, settings_);
    view->OnFailure = [this](platform::WebViewFailure, platform::HRESULT) { failed = true; };
    // Latches: a later failed navigation does not clear an earlier success.
    view->OnNavigationCompleted = [this](bool success) { loaded = loaded || success; };
  }
  std::unique_ptr<platform::TWebView> view;
  bool failed = false;
  bool loaded = false;

private:
  platform::WebViewSettings settings_;
};

EngineProbe::EngineProbe() : site_(testsupport::ScratchFolder()) {
  testsupport::WriteTestFile(site_ + "pwv-e2e-probe.html", kProbePage);
  // The loader DLL where the fixture built it: the probe's own way in, whatever the launcher uses.
  if (!platform::FindEngineRuntime(Folder(WindowsPath(PWV_STANDIN_WEBVIEW2_LOADER))))
    throw std::runtime_error("the probe finds no stand-in runtime");
  platform::WebViewSettings settings;
  // The launcher's engine data folder, so this view runs on the same profile and reads the same
  // local storage as the book.
  settings.userDataFolder = U(GetEngineDataFolder());
  settings.browserArguments = u"--autoplay-policy=no-user-gesture-required";
  settings.virtualHost = U(kHost);
  settings.hostFolder = U(site_);
  settings.startAddress = U(std::string("https://") + kHost + "/pwv-e2e-probe.html");
  form_ = platform::CreateForm<Form>(settings);
  // Waits up to 30 seconds for the probe page's first navigation; a reported failure fails the
  // constructor even if the page loaded.
  if (!Pump([&] { return form_->loaded || form_->failed; }, 30000) || form_->failed)
    throw std::runtime_error("the probe's view did not open");
}

EngineProbe::~EngineProbe() {
  // The view goes first, since it serves files from site_, which is removed next.
  form_.reset();
  testsupport::RemoveScratch(site_);
}

void EngineProbe::PumpOnce() {
  platform::ProcessMessages();
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

std::string EngineProbe::Run(const std::string& script, DWORD milliseconds) {
  // Shared with the callback, which may still fire after a timeout has returned; it then writes
  // into storage that still exists.
  auto answer = std::make_shared<std::optional<std::string>>();
  form_->view->ExecuteScript(U(script), [answer](platform::HRESULT result, const std::u16string& json) {
    *answer = FAILED(result) ? "failed" : A(json);
  });
  Pump([&] { return answer->has_value(); }, milliseconds);
  return answer->value_or("no answer");
}

double EngineProbe::Count() {
  const std::string json = Run("sampleCount()");
  try {
    // A JSON number parses directly. A quoted string, "null", "failed" or "no answer" throws and
    // gives -2, kept apart from the page's 0 for no item and -1 for an unrecognised item.
    return std::stod(json);
  } catch (const std::exception&) {
    return -2;
  }
}

bool EngineProbe::WaitForCount(double count, DWORD milliseconds) {
  return Pump([&] { return Count() == count; }, milliseconds);
}

std::string EngineProbe::Ask(const std::string& pagePath, const std::string& expression, DWORD milliseconds) {
  // Run returns the id as a JSON string, e.g. "p3" with its quotes, so it drops straight into the
  // lookup below as answers["p3"].
  const std::string id = Run("ask(" + Quoted(pagePath) + ", " + Quoted(expression) + ")");
  std::string answer = "null";
  // Each poll is itself a Run, which pumps. A thrown error arrives as {"thrown":...} and also ends
  // the wait.
  Pump([&] { return (answer = Run("answers[" + id + "] || null")) != "null"; }, milliseconds);
  return answer == "null" ? "" : answer;
}

std::string EngineProbe::AskUntil(const std::string& pagePath, const std::string& expression,
                                  const std::string& valueJson, DWORD milliseconds) {
  const std::string expected = "{\"v\":" + valueJson + "}";
  std::string answer;
  // Each try sends a fresh request with 1 second for its answer, so a page that answers slowly is
  // asked again. The returned answer may be "" or a different value.
  Pump([&] { return (answer = Ask(pagePath, expression, 1000)) == expected; }, milliseconds);
  return answer;
}

std::string EngineProbe::AskRelay(const std::string& request, const std::string& pagePath) {
  // relayAnswer is reset first, so an older answer cannot end the wait. The script ends in null so
  // Run does not return the promise.
  Run("relayAnswer = null; fetch('https://pwv-relay.test/" + request + "?path=' + encodeURIComponent(" +
      Quoted(pagePath) + ")).then(function (r) { return r.text(); }).then(function (t) { relayAnswer = t; }); null");
  std::string answer = "null";
  Pump([&] { return (answer = Run("relayAnswer")) != "null"; }, 10000);
  return answer == "null" ? "" : answer;
}

bool EngineProbe::WaitUntilGone(const std::string& pagePath, DWORD milliseconds) {
  // The relay's text comes back as JSON, so zero pages reads as a quoted "0".
  return Pump([&] { return AskRelay("pages", pagePath) == "\"0\""; }, milliseconds);
}

std::string EngineProbe::CrashPages(const std::string& pagePath) { return AskRelay("crash", pagePath); }

bool EngineProbe::ClearStorage(DWORD quietMilliseconds, DWORD milliseconds) {
  constexpr char kClear[] = "localStorage.clear(); othersWrote = 0; null";
  if (Run(kClear) != "null") return false;
  DWORD quietSince = ::GetTickCount();
  return Pump(
      [&] {
        // Storage events fire only for writes made by other documents of the origin, so
        // othersWrote counts writes by the book's pages and not the probe's own clear.
        if (Run("othersWrote + localStorage.length") != "0") {
          // Seen only when a closing page wrote late; said, so that a failure nearby can be read.
          std::printf("the engine's storage was written after clearing (%s)\n",
                      Run("othersWrote + ' writes, ' + localStorage.length + ' items'").c_str());
          if (Run(kClear) != "null") return false;
          // Any late write restarts the quiet period. The unsigned tick subtraction below stays
          // correct across a GetTickCount wrap.
          quietSince = ::GetTickCount();
        }
        return ::GetTickCount() - quietSince >= quietMilliseconds;
      },
      milliseconds);
}

}  // namespace e2e
