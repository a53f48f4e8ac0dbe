// The sample book on the engine's road: the real pagewickvantro.exe under Wine with the stand-in
// WebView2 runtime (Chromium through the relay) and the pinned emulator laid out beside it. The
// movie's counter is read from the engine's storage by a probe view on the same profile; the
// page's requests are made by the real page, through its own functions.
#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineBook.h"
#include "platform/WebView.h"
#include "StandinCompanions.h"
#include "StandinPage.h"
#include "support/ComboBoxTexts.h"
#include "support/ScopedEnvironment.h"
#include "support/SolBuilder.h"

using namespace e2e;

namespace {

constexpr DWORD kStartTimeout = 20000;
constexpr DWORD kExitTimeout = 15000;

struct ClassSearch {
  const char* className;
  HWND found;
};

BOOL CALLBACK MatchClass(HWND child, LPARAM data) {
  auto& search = *reinterpret_cast<ClassSearch*>(data);
  char name[64] = {};
  ::GetClassNameA(child, name, sizeof name);
  if (_stricmp(name, search.className) != 0) return TRUE;
  search.found = child;
  return FALSE;
}

// A descendant window of the class, at any depth.
HWND DescendantOfClass(HWND parent, const char* className) {
  ClassSearch search{className, nullptr};
  ::EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class EngineRoadE2e : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    ClearSampleStores();
    probe = std::make_unique<EngineProbe>();
    // The engine's storage of the book's origin starts empty.
    ASSERT_TRUE(probe->ClearStorage());
  }

  void TearDown() override {
    if (launcher && launcher->Running() && window) ::PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    if (launcher) launcher->WaitForExit(kExitTimeout, exitCode);
    launcher.reset();
    // The engine closes the page of a host that went away; the emulator writes its objects once
    // more as the page goes, so the next test's clearing waits for that.
    if (probe) {
      EXPECT_TRUE(probe->WaitUntilGone(kBookPagePath)) << "the book's page outlived the launcher";
    }
    probe.reset();
    ClearSampleStores();
    if (HasFailure()) std::printf("The relay's log ends:\n%s", RelayLogTail(30).c_str());
    ::CoUninitialize();
  }

  void LayOut(bool loaderDll = true) { LayOutEngineBook(book, loaderDll); }

  // Starts the launcher; true once its window shows and the book's page answers.
  bool Open(const std::string& arguments = "") {
    launcher = std::make_unique<LauncherProcess>(book.Exe(), arguments);
    window = launcher->WaitForMainWindow(kStartTimeout);
    return window && probe->AskUntil(kBookPagePath, "typeof askCommand", "\"function\"") == "{\"v\":\"function\"}";
  }

  // The page's own close request; true when the launcher ended with 0.
  bool CloseThroughThePage() {
    probe->Ask(kBookPagePath, "askCommand('1', '1')");
    DWORD exitCode = 99;
    return launcher->WaitForExit(kExitTimeout, exitCode) && exitCode == 0;
  }

  void SecondOpeningEndsAndTheNextCountsOn(const std::function<void()>& end);

  std::string DataFile() const { return book.DataFolder() + "pwvsample01_reader.sol"; }


  // Runs statements in the book's page (its answer is not waited for beyond the channel's).
  void InPage(const std::string& statements) {
    ASSERT_NE("", probe->Ask(kBookPagePath, statements)) << "the page did not answer";
  }

  // No player, no installed runtime: only what the test lays out.
  PlayerRegistration player{""};
  InstalledRuntime runtime{false};
  BookFolder book;
  std::unique_ptr<EngineProbe> probe;
  std::unique_ptr<LauncherProcess> launcher;
  HWND window = nullptr;
};

TEST_F(EngineRoadE2e, MovieCountsOpeningsAndEachCloseStoresTheCountAsThePlayerWritesIt) {
  LayOut();
  ASSERT_EQ(58u, SampleSol(1).size());
  for (int opening = 1; opening <= 3; ++opening) {
    ASSERT_TRUE(Open()) << "opening " << opening;
    EXPECT_TRUE(probe->WaitForCount(opening)) << "the movie counted " << probe->Count();
    ASSERT_TRUE(CloseThroughThePage()) << "opening " << opening;
    EXPECT_EQ(SampleSol(opening), ReadFileAt(DataFile())) << "opening " << opening;
    EXPECT_EQ(SampleSol(opening), ReadFileAt(SamplePerUserFile())) << "opening " << opening;
  }
}

TEST_F(EngineRoadE2e, PlayersFileIsReadByTheMovieAndSavedBackReadable) {
  LayOut();
  book.Write("resources/_mydata_/pwvsample01_reader.sol", SampleSol(41));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(probe->WaitForCount(42)) << "the movie counted " << probe->Count();
  ASSERT_TRUE(CloseThroughThePage());
  const std::string saved = ReadFileAt(DataFile());
  EXPECT_EQ(SampleSol(42), saved);
  EXPECT_EQ(std::optional<double>(42), SampleCount(saved));
  EXPECT_EQ(SampleSol(42), ReadFileAt(SamplePerUserFile()));
}

// The reader's object holding a value of every kind beside the movie's count, in the forms the
// player writes and the emulator does not keep (class names, XML as written, time zones, strict
// arrays, references): through openings and closes only the count's bytes change.
std::string EveryKindSol(double opened) {
  using namespace solbuilder;
  SolFile file = File("pwvsample01_reader", {});
  AmfValue list = Ecma({{"0", Text("a")}, {"label", Text("c")}});
  list.count = 2;
  const AmfValue note = Typed("pwv.Note", {{"text", Text("margin")}, {"page", Num(3)}});
  // The reference first: "pair" 0, "a" 1 under either way of numbering references.
  file.entries = {
      {"pair", Obj({{"a", Obj({{"x", Num(1)}})}, {"b", Ref(1)}})}, {"number", Num(3.25)},
      {"nan", Num(std::numeric_limits<double>::quiet_NaN())}, {"zero", Num(-0.0)},
      {"infinity", Num(std::numeric_limits<double>::infinity())}, {"yes", Bool(true)}, {"no", Bool(false)},
      {"empty", Text("")}, {"utf8", Text("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5")},
      {"long", Text(std::string(70000, 'l'), AmfType::LongString)}, {"null", Of(AmfType::Null)},
      {"undefined", Of(AmfType::Undefined)}, {"list", list}, {"strict", Strict({Num(1), Text("two")})}, {"note", note},
      {"library", Obj({{"notes", Typed("pwv.Notes", {{"first", note}})}})},
      {"declared", Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes><note page='1'/></notes>")},
      {"written", Xml("<a b='1'>it's &amp; <![CDATA[x<y]]><!-- c --></a>")},
      {"when", Date(1772357400000.0, -60)}, {"opened", Num(opened)}};
  return solformat::WriteSol(file);
}

TEST_F(EngineRoadE2e, EveryKindOfValueKeepsItsBytesThroughOpeningsAndCloses) {
  LayOut();
  book.Write("resources/_mydata_/pwvsample01_reader.sol", EveryKindSol(1));
  for (int opening = 2; opening <= 3; ++opening) {
    ASSERT_TRUE(Open()) << "opening " << opening;
    EXPECT_TRUE(probe->WaitForCount(opening)) << "the movie counted " << probe->Count();
    ASSERT_TRUE(CloseThroughThePage()) << "opening " << opening;
    // Compared whole, shown by the first byte that differs (the file is 70 KB).
    for (const std::string& path : {DataFile(), SamplePerUserFile()}) {
      const std::string want = EveryKindSol(opening), got = ReadFileAt(path);
      const auto differ = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
      EXPECT_TRUE(want == got) << path << ", opening " << opening << ": " << got.size() << " bytes for " << want.size()
                               << ", first difference at " << (differ.first - want.begin()) << ": "
                               << got.substr(std::max<long>(0, differ.second - got.begin() - 40), 120);
    }
  }
}

// What the movie wrote stays in the engine when the launcher or an engine process dies before
// the save; the stored copies, older, must not overwrite it at the next opening. The first opening
// closes as usual (count 1 stored), the second counts 2 and is ended by `end`.
void EngineRoadE2e::SecondOpeningEndsAndTheNextCountsOn(const std::function<void()>& end) {
  LayOut();
  ASSERT_TRUE(Open());
  ASSERT_TRUE(probe->WaitForCount(1));
  ASSERT_TRUE(CloseThroughThePage());
  ASSERT_TRUE(Open());
  ASSERT_TRUE(probe->WaitForCount(2));
  end();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SampleSol(1), ReadFileAt(DataFile()));
  EXPECT_EQ(SampleSol(1), ReadFileAt(SamplePerUserFile()));
  // The engine closes the page of a host that went away (the emulator writes its object as it goes).
  ASSERT_TRUE(probe->WaitUntilGone(kBookPagePath));

  ASSERT_TRUE(Open());
  EXPECT_TRUE(probe->WaitForCount(3)) << "the movie counted " << probe->Count();
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(SampleSol(3), ReadFileAt(DataFile()));
}

TEST_F(EngineRoadE2e, KilledLauncherLosesNoCount) {
  SecondOpeningEndsAndTheNextCountsOn([&] {
    DWORD exitCode = 0;
    EXPECT_FALSE(launcher->WaitForExit(0, exitCode)) << "ended on its own";  // ended: TerminateProcess
  });
}

// A dead engine process: the reader is told, and the book closes.
TEST_F(EngineRoadE2e, DeadEngineProcessLosesNoCount) {
  SecondOpeningEndsAndTheNextCountsOn([&] {
    ASSERT_EQ("\"1\"", probe->CrashPages(kBookPagePath));
    const auto box = launcher->WaitForMessageBox(kStartTimeout);
    ASSERT_TRUE(box.has_value()) << "no message";
    EXPECT_EQ("The book engine stopped.", box->text);
    PressOk(box->window);
    DWORD exitCode = 99;
    EXPECT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode)) << "the book stayed open";
  });
}

// An engine that lost its last writes: after the second close its storage is put back as it was
// after the first, as a power cut or a killed engine leaves a storage that had not written out its
// last changes (it keeps its writes in order, so what is left is an earlier state). The close's
// mark of its save went with the rest, so the next opening takes the stored copies (count 2) over
// the engine's older item (count 1).
TEST_F(EngineRoadE2e, EngineThatLostItsLastWritesLosesNoCount) {
  constexpr char kAll[] = "JSON.stringify(Object.fromEntries(Object.entries(localStorage)))";
  LayOut();
  ASSERT_TRUE(Open());
  ASSERT_TRUE(probe->WaitForCount(1));
  ASSERT_TRUE(CloseThroughThePage());
  ASSERT_TRUE(probe->WaitUntilGone(kBookPagePath));
  const std::string earlier = probe->Run(kAll);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(probe->WaitForCount(2));
  ASSERT_TRUE(CloseThroughThePage());
  ASSERT_TRUE(probe->WaitUntilGone(kBookPagePath));
  EXPECT_EQ(SampleSol(2), ReadFileAt(DataFile()));
  ASSERT_NE(earlier, probe->Run(kAll));
  // The Run answer is JSON of the JSON text: parsed once more in the page.
  ASSERT_EQ("null", probe->Run("localStorage.clear(); for (const [k, v] of Object.entries(JSON.parse(" + earlier +
                               "))) localStorage.setItem(k, v); null"));
  ASSERT_EQ(1, probe->Count());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(probe->WaitForCount(3)) << "the movie counted " << probe->Count();
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(SampleSol(3), ReadFileAt(DataFile()));
}

// With the stand-in calculator in the system folder, its log named before the launcher starts.
class EngineRoadWithCalculator : public EngineRoadE2e {
protected:
  const SystemCalculator calculator{true};
  const LogFile calculatorLog;
  const testsupport::ScopedEnvironment logName{"PWV_CALC_LOG", calculatorLog.Path()};
};

TEST_F(EngineRoadWithCalculator, CompanionsAndTheWhiteboardFromThePageCloseWithTheBook) {
  LayOut();
  ASSERT_TRUE(Open());
  const auto before = WindowsOfClass("Notepad");
  InPage("askCommand('1', '3')");
  const HWND notepad = WaitForNewWindow("Notepad", before, kStartTimeout);
  ASSERT_NE(nullptr, notepad) << "Notepad did not start";
  const WindowProcess notepadProcess(notepad);
  InPage("askCommand('1', '2')");
  ASSERT_TRUE(WaitFor([] { return WindowsOfClass("CalcFrame").size() == 1; }, kStartTimeout)) << "no calculator";

  InPage("askCommand('1', '4')");
  HWND board = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND w : launcher->VisibleWindows(""))
      if (WindowCaption(w) == u"White Board") board = w;
    return board != nullptr;
  })) << "no whiteboard";
  // Its movie plays through the emulator in its own view.
  EXPECT_EQ("{\"v\":\"6 1344x768\"}",
            probe->AskUntil(kWhiteBoardPagePath,
                            "(function () { var p = document.getElementById('player');"
                            " if (!p || !p.ruffle || p.ruffle().readyState !== 2) return 'loading';"
                            " var m = p.ruffle().metadata; return m.swfVersion + ' ' + m.width + 'x' + m.height; })()",
                            "\"6 1344x768\""));
  EXPECT_EQ("{\"v\":\"none\"}", probe->AskUntil(kWhiteBoardPagePath, EmulatorHintAfterMouseover("document"), "\"none\""));
  EXPECT_NE(nullptr, DescendantOfClass(board, "PwvStandinWebView"))
      << "the whiteboard is not in a view of the engine";

  ASSERT_TRUE(CloseThroughThePage()) << "the launcher still runs";
  EXPECT_TRUE(WaitFor([&] { return calculatorLog.Count("WM_CLOSE") == 1; })) << "the calculator was not asked";
  EXPECT_TRUE(WaitFor([] { return SystemCalculator::Running().empty(); })) << "the calculator still runs";
  EXPECT_TRUE(notepadProcess.EndsWithin(10000)) << "Notepad still runs";
}

TEST_F(EngineRoadE2e, MissingResourceAndImportWithAQuotedTag) {
  LayOut();
  book.Write("incoming/guide.pdf", "PDF bytes");
  ASSERT_TRUE(Open());

  InPage("openMissingFile()");
  auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Resource does not exist.", box->text);
  PressOk(box->window);

  // The page names its files folder on the virtual host; the tag holds both kinds of quotation
  // mark and a backslash, and comes back as it is.
  InPage("requestAction(2, '4', 'file:///' + bookFolder() + 'sample_opf_files/', 'say \"hi\" it\\'s \\\\ 1', '0')");
  const HWND dialog = launcher->WaitForOpenDialog();
  ASSERT_NE(nullptr, dialog) << "no open dialog";
  EXPECT_EQ(window, ::GetWindow(dialog, GW_OWNER));
  EXPECT_EQ((std::vector<std::string>{
                "Documentation Files (*.pdf; *.doc;*.docx;*.ppt; *.pptx; *.xls; *.xlsx)", "Any Files (*.*)"}),
            testsupport::ComboBoxTexts(::GetDlgItem(dialog, kOpenDialogFilterCombo)));
  ChooseFile(dialog, book.Path() + "incoming\\guide.pdf");
  EXPECT_EQ("{\"v\":\"Imported as guide.pdf (request say \\\"hi\\\" it's \\\\ 1).\"}",
            probe->AskUntil(kBookPagePath, "document.getElementById('status').textContent",
                            "\"Imported as guide.pdf (request say \\\"hi\\\" it's \\\\ 1).\""));
  EXPECT_EQ("PDF bytes", ReadFileAt(book.DataFolder() + "guide.pdf"));
  EXPECT_TRUE(CloseThroughThePage());
}

TEST_F(EngineRoadE2e, PageTurnsKeysAndTheDiagnosticCommand) {
  LayOut();
  ASSERT_TRUE(Open());
  const std::string shownPage =
      "document.getElementById('pageLabel').textContent + ' ' +"
      " window.frames['book'].document.getElementById('p3').style.display";

  DWORD_PTR result = 1;
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 112, 3, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_EQ(0u, result);
  EXPECT_EQ("{\"v\":\"Page 3 block\"}", probe->AskUntil(kBookPagePath, shownPage, "\"Page 3 block\""));

  // A key released on the window goes to the page's handleKeyboard: the left arrow turns back.
  ::PostMessageA(window, WM_KEYDOWN, VK_LEFT, 0x014B0001);
  ::PostMessageA(window, WM_KEYUP, VK_LEFT, static_cast<LPARAM>(0xC14B0001));
  EXPECT_EQ("{\"v\":\"Key 37 released.\"}",
            probe->AskUntil(kBookPagePath, "document.getElementById('status').textContent", "\"Key 37 released.\""));
  EXPECT_EQ("{\"v\":\"Page 2\"}",
            probe->AskUntil(kBookPagePath, "document.getElementById('pageLabel').textContent", "\"Page 2\""));

  // 1525: page 3, then the two values of one read.
  InPage("ExternalAppId = 77; uiLanguage = 'fr'");
  ::PostMessageA(window, WM_SYSCOMMAND, 1525, 0);
  EXPECT_EQ((std::vector<std::string>{"77", "fr"}), AnswerMessageBoxes(*launcher, 2));
  EXPECT_EQ("{\"v\":\"Page 3 block\"}", probe->AskUntil(kBookPagePath, shownPage, "\"Page 3 block\""));
  EXPECT_TRUE(CloseThroughThePage());
}

// Keys typed into the page, as a keyboard reaches the engine's view window (not the launcher's):
// each release reaches the page's handleKeyboard once, an accelerator key (F2, the arrows) as
// much as a letter.
TEST_F(EngineRoadE2e, KeysTypedIntoThePageReachTheKeyRulesOnce) {
  LayOut();
  ASSERT_TRUE(Open());
  InPage("window.keyLog = []; var pwvKeys = handleKeyboard;"
         " handleKeyboard = function (k) { keyLog.push(k); return pwvKeys(k); }; 0");
  const HWND view = DescendantOfClass(window, "PwvStandinWebView");
  ASSERT_TRUE(view);
  const struct {
    WPARAM key;
    LPARAM scan;
  } typed[] = {{'D', 0x20}, {VK_F2, 0x3C}, {VK_LEFT, 0x14B}};
  for (const auto& t : typed) {
    ::PostMessageA(view, WM_KEYDOWN, t.key, (t.scan << 16) | 1);
    ::PostMessageA(view, WM_KEYUP, t.key, static_cast<LPARAM>(0xC0000001 | (t.scan << 16)));
  }
  EXPECT_EQ("{\"v\":\"68|0 113|0 37|0\"}", probe->AskUntil(kBookPagePath, "keyLog.join(' ')", "\"68|0 113|0 37|0\""));
  ::Sleep(500);
  EXPECT_EQ("{\"v\":\"68|0 113|0 37|0\"}", probe->Ask(kBookPagePath, "keyLog.join(' ')")) << "each once";
  EXPECT_EQ("{\"v\":\"Key 37 released.\"}",
            probe->Ask(kBookPagePath, "document.getElementById('status').textContent"));
  EXPECT_TRUE(CloseThroughThePage());
}

// The stand-in engine draws on the CPU, where the emulator opens its hint about hardware
// acceleration over the movie at the first mouseover: it must stay hidden.
TEST_F(EngineRoadE2e, EmulatorsHintNeverCoversThePage) {
  LayOut();
  ASSERT_TRUE(Open());
  EXPECT_EQ("{\"v\":\"none\"}", probe->AskUntil(kBookPagePath, EmulatorHintAfterMouseover("window.frames['book'].document"),
                                                 "\"none\""));
  EXPECT_TRUE(CloseThroughThePage());
}

// The engine places its dialogs and accessibility from the windows its views sit in: moving the
// launcher window, or the whiteboard's, tells that window's view (the stand-in counts the calls).
TEST_F(EngineRoadE2e, MovingAWindowTellsItsView) {
  LayOut();
  ASSERT_TRUE(Open());
  auto moves = [](HWND view) { return reinterpret_cast<INT_PTR>(::GetPropW(view, L"PwvStandinParentMoves")); };
  auto moveBy = [](HWND w, int dx) {
    RECT r{};
    ::GetWindowRect(w, &r);
    ::SetWindowPos(w, nullptr, r.left + dx, r.top + dx, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const HWND bookView = DescendantOfClass(window, "PwvStandinWebView");
  ASSERT_NE(nullptr, bookView);
  const INT_PTR before = moves(bookView);
  moveBy(window, -20);
  EXPECT_TRUE(WaitFor([&] { return moves(bookView) > before; })) << "the book's view heard of no move";

  ::PostMessageA(window, WM_SYSCOMMAND, 1527, 0);
  HWND board = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND w : launcher->VisibleWindows(""))
      if (WindowCaption(w) == u"White Board") board = w;
    return board != nullptr && DescendantOfClass(board, "PwvStandinWebView") != nullptr;
  })) << "no whiteboard with a view";
  const HWND boardView = DescendantOfClass(board, "PwvStandinWebView");
  const INT_PTR bookMoves = moves(bookView);
  const INT_PTR boardBefore = moves(boardView);
  moveBy(board, 30);
  EXPECT_TRUE(WaitFor([&] { return moves(boardView) > boardBefore; })) << "the whiteboard's view heard of no move";
  EXPECT_EQ(bookMoves, moves(bookView));
  EXPECT_TRUE(CloseThroughThePage());
}

// The loader DLL beside the program is the one used, even with an installed runtime.
TEST_F(EngineRoadE2e, LoaderDllBesideTheProgramIsTheOneUsed) {
  const InstalledRuntime installed(true);
  LayOut(true);
  ASSERT_TRUE(Open());
  const auto loader = LoadedModule(launcher->Id(), "WebView2Loader.dll");
  ASSERT_TRUE(loader.has_value()) << "no loader DLL loaded";
  EXPECT_EQ(0, _stricmp((book.Path() + "WebView2Loader.dll").c_str(), loader->c_str())) << *loader;
  // The loader freed the runtime's DLL after its call; the runtime keeps itself loaded, and the
  // book goes on in it.
  EXPECT_TRUE(LoadedModule(launcher->Id(), "EmbeddedBrowserWebView.dll").has_value());
  EXPECT_TRUE(probe->WaitForCount(1)) << "the movie counted " << probe->Count();
  EXPECT_TRUE(CloseThroughThePage());
}

// Without the loader DLL the installed runtime found through its registry value opens the book,
// and the count goes on from the stored file.
TEST_F(EngineRoadE2e, InstalledRuntimeOpensTheBookWithoutTheLoaderDll) {
  const InstalledRuntime installed(true);
  LayOut(false);
  book.Write("resources/_mydata_/pwvsample01_reader.sol", SampleSol(7));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(LoadedModule(launcher->Id(), "EmbeddedBrowserWebView.dll").has_value());
  EXPECT_FALSE(LoadedModule(launcher->Id(), "WebView2Loader.dll").has_value());
  EXPECT_TRUE(probe->WaitForCount(8)) << "the movie counted " << probe->Count();
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(SampleSol(8), ReadFileAt(DataFile()));
}

// Neither the loader DLL nor a runtime: the player's road when the player is there, and the
// message otherwise.
TEST_F(EngineRoadE2e, WithoutARuntimeThePlayersRoadOrTheMessage) {
  LayOut(false);
  {
    const PlayerRegistration standinPlayer(StandinPlayer());
    const FlashStorage storage;
    const StandinPage page(book);
    launcher = std::make_unique<LauncherProcess>(book.Exe());
    window = launcher->WaitForMainWindow(kStartTimeout);
    ASSERT_NE(nullptr, window) << "no launcher window";
    EXPECT_EQ("Pagewick Vantro Sample Book", [&] {
      std::string title;
      WaitFor([&] { return (title = PageTitle(window)) == "Pagewick Vantro Sample Book"; });
      return title;
    }()) << "not the player's road";
    EXPECT_EQ(nullptr, DescendantOfClass(window, "PwvStandinWebView"));
    EXPECT_FALSE(LoadedModule(launcher->Id(), "WebView2Loader.dll").has_value());
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    EXPECT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode));
  }
  launcher = std::make_unique<LauncherProcess>(book.Exe());
  const auto box = launcher->WaitForMessageBox(kStartTimeout);
  ASSERT_TRUE(box.has_value()) << "no message";
  EXPECT_EQ(platform::IsWindows10OrLater()
                ? "This book needs the Microsoft Edge WebView2 Runtime. Please install it and launch again."
                : "Adobe Flash Player 9 is required. Please install and launch again.",
            box->text);
  PressOk(box->window);
  DWORD exitCode = 0;
  EXPECT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode));
}

}  // namespace
