// Finding the WebView2 runtime on the real system, over the stand-in DLLs of
// tests/fixtures/enginedlls: the loader DLL beside the program, the installed runtime named in
// the registry (HKLM, then HKCU), the version floor, and no load through the search path.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "WebViewForm.h"
#include "VersionDlls.h"
#include "platform/Ui.h"
#include "platform/WebView.h"
#include "support/TestFiles.h"

using namespace std::chrono_literals;

namespace {

// The registry key whose EBWebView value names an installed runtime's folder. Every read and write
// here passes KEY_WOW64_32KEY, so on 64-bit Windows the tests use the 32-bit view of that key.
constexpr wchar_t kClientState[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Builds a fixture path from the test program's folder, then enginedlls, the variant and the file
// name. For example, variant "old" and WebView2Loader.dll give <program
// folder>enginedlls\old\WebView2Loader.dll, so TestProgramFolder is used as if it ends in a
// backslash.
std::string Fixture(const std::string& variant, const std::string& name) {
  return versiondlls::TestProgramFolder() + "enginedlls\\" + variant + "\\" + name;
}

// Widens byte by byte, so each char becomes one wchar_t. ASCII paths come through intact, but no
// code page conversion is done.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void Copy(const std::string& from, const std::string& to) {
  testsupport::WriteTestFile(to, testsupport::ReadTestFile(from));  // makes the folders too
  // Reads the copy back to check it; "<missing>" means the write did not land. A failed ASSERT
  // here returns only from this helper, not from the calling test.
  ASSERT_NE(testsupport::ReadTestFile(to), "<missing>") << to;
}

// The EBWebView value under one root, set or removed for the scope, then put back as it was.
class RuntimeValue {
public:
  // Remembers the current value first, then clears it, so each test starts with no runtime named
  // under this root. If the key can't be opened, saved_ stays empty and the destructor deletes the
  // value.
  explicit RuntimeValue(HKEY root) : root_(root) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root_, kClientState, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
      wchar_t buffer[1024] = {};
      // One wchar_t is held back and the buffer starts zeroed, so a stored string without its
      // terminator still ends in a null. A value too long for the buffer fails the query and is
      // treated as absent.
      DWORD bytes = sizeof buffer - sizeof(wchar_t);
      DWORD type = 0;
      if (::RegQueryValueExW(key, L"EBWebView", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) ==
          ERROR_SUCCESS)
        saved_ = std::wstring(buffer);
      ::RegCloseKey(key);
    }
    Set(std::nullopt);
  }
  // Puts back what the constructor found: the saved string, or removal when there was none.
  ~RuntimeValue() { Set(saved_); }
  RuntimeValue(const RuntimeValue&) = delete;
  RuntimeValue& operator=(const RuntimeValue&) = delete;

  // Creates the key if needed, then writes the value, or deletes it for nullopt. When the key
  // can't be created or opened, the call returns with nothing changed.
  void Set(const std::optional<std::wstring>& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root_, kClientState, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
      return;
    // The byte count includes the terminating null that REG_SZ data carries. A 4-character path
    // such as "C:\x" is written as 10 bytes.
    if (value)
      ::RegSetValueExW(key, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    else
      ::RegDeleteValueW(key, L"EBWebView");
    ::RegCloseKey(key);
  }

private:
  HKEY root_;
  // The value seen at construction; nullopt when either the key or the value was absent.
  std::optional<std::wstring> saved_;
};

// An installed runtime's folder named by its version, with the stand-in DLL (variant "runtime"
// or "noexport"; empty: no DLL).
std::string RuntimeFolder(const std::string& version, const std::string& variant = "runtime") {
  // The version string becomes the folder's own name. The expected descriptions in the tests match
  // that name, for example "installed 120.0.2210.91" for folder "120.0.2210.91".
  const std::string folder = testsupport::ScratchFolder() + version;
  const std::string dll = folder + "\\EBWebView\\x86\\EmbeddedBrowserWebView.dll";
  // With an empty variant a text file is still written, so the EBWebView\x86 folders exist but
  // hold no DLL.
  if (variant.empty())
    testsupport::WriteTestFile(folder + "\\EBWebView\\x86\\readme.txt", "no DLL");
  else
    Copy(Fixture(variant, "EmbeddedBrowserWebView.dll"), dll);
  return folder;
}

// Reduces a search result to one comparable string: "nothing", or "loader " or "installed "
// followed by the version narrowed to chars, as in "loader 120.0.2210.91".
std::string Describe(const std::optional<platform::EngineRuntime>& found) {
  if (!found) return "nothing";
  return std::string(found->load == platform::EngineLoad::LoaderDll ? "loader " : "installed ") +
         std::string(found->version.begin(), found->version.end());
}

// Members construct in order, HKLM then HKCU, clearing both values before each test. They destroy
// in reverse after it, restoring whatever was there.
class EngineRuntime : public testing::Test {
protected:
  RuntimeValue machine_{HKEY_LOCAL_MACHINE};
  RuntimeValue user_{HKEY_CURRENT_USER};
};

TEST_F(EngineRuntime, NothingWithoutLoaderOrRuntime) {
  // With both registry values cleared and no loader in the folder, the search finds nothing.
  EXPECT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "nothing");
}

TEST_F(EngineRuntime, LoaderBesideTheProgramComesFirst) {
  const std::string program = testsupport::ScratchFolder();
  Copy(Fixture("answers", "WebView2Loader.dll"), program + "WebView2Loader.dll");
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "loader 120.0.2210.91");
  // Also when a runtime is installed.
  machine_.Set(Wide(RuntimeFolder("119.0.2151.97")));
  // The loader beside the program is still chosen over a runtime named in HKLM.
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "loader 120.0.2210.91");
}

// The loader's version is held to the same least one; a channel's name after it is no part of it.
TEST_F(EngineRuntime, LoaderOfAnOldRuntimeFallsToTheRegistry) {
  const std::string program = testsupport::ScratchFolder();
  Copy(Fixture("old", "WebView2Loader.dll"), program + "WebView2Loader.dll");
  // An old loader alone gives nothing, not its own version.
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "nothing");
  user_.Set(Wide(RuntimeFolder("120.0.2210.91")));
  // With a runtime named only in HKCU, the installed runtime is taken in place of the old loader.
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "installed 120.0.2210.91");
  Copy(Fixture("dev", "WebView2Loader.dll"), program + "WebView2Loader.dll");
  // Replacing the loader with a newer one brings the loader back ahead of the registry. Its
  // described version keeps the " dev" suffix.
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "loader 121.0.2277.4 dev");
}

TEST_F(EngineRuntime, LoaderWithoutRuntimeFallsToTheRegistry) {
  const std::string program = testsupport::ScratchFolder();
  // The "fails" loader is present but reports no runtime, so the search moves on to the registry.
  Copy(Fixture("fails", "WebView2Loader.dll"), program + "WebView2Loader.dll");
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "nothing");
  user_.Set(Wide(RuntimeFolder("120.0.2210.91")));
  EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "installed 120.0.2210.91");
}

TEST_F(EngineRuntime, InstalledRuntimeFromTheRegistry) {
  struct Case {
    const char* name;
    // Each root has a pair of fields: a nullopt version leaves that root's value deleted, and an
    // empty variant gives a folder with no DLL.
    std::optional<std::string> machine;  // a folder's version, then the variant of its DLL
    std::string machineDll;
    std::optional<std::string> user;
    std::string userDll;
    std::string expected;
  };
  const Case cases[] = {
      {"per user only", std::nullopt, "", "120.0.2210.91", "runtime", "installed 120.0.2210.91"},
      {"per machine only", "119.0.2151.97", "runtime", std::nullopt, "", "installed 119.0.2151.97"},
      {"per machine first", "119.0.2151.97", "runtime", "120.0.2210.91", "runtime", "installed 119.0.2151.97"},
      {"the least version", "89.0.774.44", "runtime", std::nullopt, "", "installed 89.0.774.44"},
      {"just below it", "89.0.774.43", "runtime", std::nullopt, "", "nothing"},
      {"the mapping before it was stable", "86.0.616.0", "runtime", std::nullopt, "", "nothing"},
      {"older major", "85.99.9999.0", "runtime", std::nullopt, "", "nothing"},
      {"numbers, not text", "100.0.1185.36", "runtime", std::nullopt, "", "installed 100.0.1185.36"},
      {"later minor", "89.1.0.0", "runtime", std::nullopt, "", "installed 89.1.0.0"},
      {"too old per machine, per user taken", "80.0.361.111", "runtime", "120.0.2210.91", "runtime",
       "installed 120.0.2210.91"},
      {"not a version", "Application", "runtime", std::nullopt, "", "nothing"},
      {"a version with a word", "120.0.2210.91beta", "runtime", std::nullopt, "", "nothing"},
      {"DLL lacks the export", "120.0.2210.91", "noexport", std::nullopt, "", "nothing"},
      {"no DLL", "120.0.2210.91", "", std::nullopt, "", "nothing"},
      {"no export per machine, per user taken", "121.0.2277.83", "noexport", "120.0.2210.91", "runtime",
       "installed 120.0.2210.91"},
  };
  const std::string program = testsupport::ScratchFolder();
  for (const auto& c : cases) {
    // Every case sets or deletes both values, so no registry value from the previous case carries
    // over.
    machine_.Set(c.machine ? std::optional(Wide(RuntimeFolder(*c.machine, c.machineDll))) : std::nullopt);
    user_.Set(c.user ? std::optional(Wide(RuntimeFolder(*c.user, c.userDll))) : std::nullopt);
    EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), c.expected) << c.name;
  }
}

TEST_F(EngineRuntime, FolderValueWithATrailingBackslash) {
  // A folder value ending in a backslash must give the same result as one without it.
  user_.Set(Wide(RuntimeFolder("120.0.2210.91") + "\\"));
  EXPECT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "installed 120.0.2210.91");
}

TEST_F(EngineRuntime, NoLoaderFromTheSearchPath) {
  // A loader planted in the current folder and beside nothing the launcher names.
  const std::string planted = testsupport::ScratchFolder();
  Copy(Fixture("answers", "WebView2Loader.dll"), planted + "WebView2Loader.dll");
  // Saves the current folder so it can be restored after the planted loader has been made
  // reachable through it.
  char previous[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(::SetCurrentDirectoryA(planted.c_str()));
  // The scratch folder, an empty folder string and two relative ones are each tried. The relative
  // forms would resolve against the current folder holding the planted DLL, and every one must
  // give nothing.
  const std::vector<std::string> programFolders = {testsupport::ScratchFolder(), "", ".\\", "relative\\"};
  for (const auto& program : programFolders)
    EXPECT_EQ(Describe(platform::FindEngineRuntime(program)), "nothing") << "program folder: " << program;
  // The planted loader must not even be loaded into the process, let alone reported.
  EXPECT_EQ(::GetModuleHandleW(Wide(planted + "WebView2Loader.dll").c_str()), nullptr);
  ::SetCurrentDirectoryA(previous);
}

// --- The views use the runtime that answered ---------------------------------------------------
struct LastCall {
  int calls = 0;
  int first = 0;
  int runtimeType = 0;
  int handler = 0;
  std::wstring folder;
  std::wstring arguments;
};

// Looks the DLL up by full path among modules already loaded, so it never loads a fixture itself.
// The export's return value is the number of calls it saw.
LastCall LastCallOf(const std::string& dll) {
  using Fn = int(WINAPI*)(int*, int*, int*, wchar_t*, wchar_t*, int);
  LastCall out;
  const HMODULE module = ::GetModuleHandleW(Wide(dll).c_str());
  const auto fn =
      module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, "FixtureLastCall"))) : nullptr;
  if (!fn) return out;
  wchar_t folder[MAX_PATH] = {};
  wchar_t arguments[512] = {};
  // The one length given, MAX_PATH, fits both buffers, since the arguments buffer holds 512.
  out.calls = fn(&out.first, &out.runtimeType, &out.handler, folder, arguments, MAX_PATH);
  out.folder = folder;
  out.arguments = arguments;
  return out;
}

using ViewForm = uitest::WebViewForm;

// Creation fails fast here; a failure that never comes is a hang.
template <class Condition>
bool PumpUntil(Condition condition) {
  // Pumps messages until the condition holds, returning false if five seconds pass first.
  return uitest::PumpUntil(condition, 5s);
}

class EngineViews : public EngineRuntime {
protected:
  // COM is initialised on the test thread around each view test. The registry guards inherited
  // from EngineRuntime still clear and restore both values.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr))); }
  void TearDown() override { ::CoUninitialize(); }

  // Fixed settings that tests compare against what the fixture DLL received. userDataFolder comes
  // back as the call's folder and browserArguments as its arguments.
  static platform::WebViewSettings Settings() {
    platform::WebViewSettings settings;
    settings.userDataFolder = u"C:\\users\\reader\\Engine";
    settings.browserArguments = u"--autoplay-policy=no-user-gesture-required";
    settings.virtualHost = u"book.pagewickvantro.example";
    settings.hostFolder = u"C:\\Book";
    settings.startAddress = u"https://book.pagewickvantro.example/pagewickvantro.html";
    return settings;
  }
};

TEST_F(EngineViews, CreationGoesThroughTheLoaderThatAnswered) {
  const std::string program = testsupport::ScratchFolder();
  Copy(Fixture("answers", "WebView2Loader.dll"), program + "WebView2Loader.dll");
  ASSERT_EQ(Describe(platform::FindEngineRuntime(program)), "loader 120.0.2210.91");
  auto form = platform::CreateForm<ViewForm>(Settings());
  ASSERT_TRUE(form->view);
  // The failure comes later, never inside the constructor.
  EXPECT_TRUE(form->failures.empty());
  // Creation is asynchronous, so the test pumps messages until the failure is recorded.
  ASSERT_TRUE(PumpUntil([&] { return !form->failures.empty(); }));
  EXPECT_EQ(form->failures[0].kind, platform::WebViewFailure::Creation);
  // Each fixture returns its own failure code, so the code tells which DLL made the view; compare
  // the different code expected for the runtime DLL below.
  EXPECT_EQ(static_cast<unsigned>(form->failures[0].result), 0xA0DE0001u);
  EXPECT_EQ(form->ready, 0);
  // After creation the loader is loaded from this exact path, which is what lets LastCallOf find
  // it.
  const LastCall call = LastCallOf(program + "WebView2Loader.dll");
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.first, 0) << "the installed runtime is asked for, no browser folder";
  EXPECT_EQ(call.handler, 1);
  EXPECT_EQ(call.folder, L"C:\\users\\reader\\Engine");
  EXPECT_EQ(call.arguments, L"--autoplay-policy=no-user-gesture-required");
}

TEST_F(EngineViews, CreationGoesThroughTheInstalledRuntime) {
  const std::string runtime = RuntimeFolder("120.0.2210.91");
  user_.Set(Wide(runtime));
  ASSERT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "installed 120.0.2210.91");
  auto form = platform::CreateForm<ViewForm>(Settings());
  ASSERT_TRUE(PumpUntil([&] { return !form->failures.empty(); }));
  EXPECT_EQ(static_cast<unsigned>(form->failures[0].result), 0xA0DE0002u);
  // The runtime DLL is found by its full path inside the runtime folder named in HKCU.
  const LastCall call = LastCallOf(runtime + "\\EBWebView\\x86\\EmbeddedBrowserWebView.dll");
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.first, 1) << "checkRuntimeType";
  EXPECT_EQ(call.runtimeType, 0) << "an installed runtime";
  EXPECT_EQ(call.folder, L"C:\\users\\reader\\Engine");
  EXPECT_EQ(call.arguments, L"--autoplay-policy=no-user-gesture-required");
}

TEST_F(EngineViews, NoRuntimeFailsLaterAndScriptsAnswerInOrder) {
  ASSERT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "nothing");
  auto form = platform::CreateForm<ViewForm>(Settings());
  std::vector<std::string> answers;
  // Both scripts are queued before the view exists. No callback may run during these calls.
  for (const char* name : {"first", "second"})
    form->view->ExecuteScript(u"1", [&answers, name](platform::HRESULT result, const std::u16string& json) {
      answers.push_back(std::string(name) + (FAILED(result) && json.empty() ? " failed" : " answered"));
    });
  EXPECT_TRUE(answers.empty()) << "answers come later";
  EXPECT_FALSE(form->view->Ready());
  // Once creation fails, both callbacks run in the order they were queued, each with a failed
  // result and empty JSON.
  ASSERT_TRUE(PumpUntil([&] { return !form->failures.empty() && answers.size() == 2; }));
  EXPECT_EQ(form->failures[0].kind, platform::WebViewFailure::Creation);
  EXPECT_EQ(answers, (std::vector<std::string>{"first failed", "second failed"}));
}

TEST_F(EngineViews, AnEventsErrorIsReportedAfterItsHandler) {
  ASSERT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "nothing");
  uitest::DialogWatcher watcher;
  auto form = platform::CreateForm<ViewForm>(Settings());
  // The handler throws during failure reporting. The test expects the exception's message to show
  // up as the text of a dialog the watcher sees.
  form->view->OnFailure = [](platform::WebViewFailure, platform::HRESULT) {
    throw std::runtime_error("The book can't open.");
  };
  ASSERT_TRUE(PumpUntil([&] { return !watcher.Seen().empty(); }));
  EXPECT_EQ(watcher.Seen()[0].text, "The book can't open.");
}

TEST_F(EngineViews, NothingAnswersAfterClose) {
  ASSERT_EQ(Describe(platform::FindEngineRuntime(testsupport::ScratchFolder())), "nothing");
  auto form = platform::CreateForm<ViewForm>(Settings());
  int answers = 0;
  form->view->ExecuteScript(u"1", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  // Closing before creation ends must silence the queued script, a script queued after Close, and
  // the creation failure itself.
  form->view->Close();
  form->view->ExecuteScript(u"2", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  uitest::PumpFor(200ms);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(form->failures.empty());
  // Destroyed with work still queued: nothing runs either.
  auto second = platform::CreateForm<ViewForm>(Settings());
  second->view->ExecuteScript(u"3", [&answers](platform::HRESULT, const std::u16string&) { ++answers; });
  // Destroying the view while a script is still queued must also keep its callback from running.
  second->view.reset();
  uitest::PumpFor(200ms);
  EXPECT_EQ(answers, 0);
}

}  // namespace
