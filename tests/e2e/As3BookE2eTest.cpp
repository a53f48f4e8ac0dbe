// The sample's ActionScript 3 movie on the engine's road: the real pagewickvantro.exe under Wine
// with the stand-in WebView2 runtime (Chromium through the relay) and the pinned emulator. The
// movie keeps its reader's data in AMF3; what it read is the text it shows, asked through its
// callback in the book's page.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdio>
#include <memory>
#include <string>

#include "As3Book.h"
#include "EngineBook.h"

using namespace e2e;

namespace {

constexpr DWORD kStartTimeout = 20000;
constexpr DWORD kExitTimeout = 15000;

// ASCII text as the engine's JSON gives it inside a string: quotation marks and backslashes escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

class As3BookE2e : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    ClearSampleStores();
    probe = std::make_unique<EngineProbe>();
    ASSERT_TRUE(probe->ClearStorage());
    LayOutEngineBook(book, true);
  }

  void TearDown() override {
    if (launcher && launcher->Running() && window) ::PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    if (launcher) launcher->WaitForExit(kExitTimeout, exitCode);
    launcher.reset();
    if (probe) {
      EXPECT_TRUE(probe->WaitUntilGone(kBookPagePath)) << "the book's page outlived the launcher";
    }
    probe.reset();
    ClearSampleStores();
    if (HasFailure()) std::printf("The relay's log ends:\n%s", RelayLogTail(30).c_str());
    ::CoUninitialize();
  }

  bool Open() {
    launcher = std::make_unique<LauncherProcess>(book.Exe());
    window = launcher->WaitForMainWindow(kStartTimeout);
    return window && probe->AskUntil(kBookPagePath, "typeof askCommand", "\"function\"") == "{\"v\":\"function\"}";
  }

  bool CloseThroughThePage() {
    probe->Ask(kBookPagePath, "askCommand('1', '1')");
    DWORD exitCode = 99;
    return launcher->WaitForExit(kExitTimeout, exitCode) && exitCode == 0;
  }

  // Waits until the text the movie shows begins with start; the text it showed last otherwise.
  ::testing::AssertionResult Shows(const std::string& start) {
    std::string shown;
    const bool seen = probe->Pump(
        [&] {
          // An answer ends the ask at once; a loaded machine may take seconds to give one.
          const std::string answer = probe->Ask(kBookPagePath, As3ShownTextExpression(), 5000);
          // {"v":"..."}
          shown = answer.size() >= 8 ? answer.substr(6, answer.size() - 8) : "";
          return shown.rfind(Escaped(start), 0) == 0;
        },
        30000);
    if (seen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the movie shows: " << shown;
  }

  std::string DataFile() const { return book.DataFolder() + kAs3ObjectName + ".sol"; }

  PlayerRegistration player{""};
  InstalledRuntime runtime{false};
  BookFolder book;
  std::unique_ptr<EngineProbe> probe;
  std::unique_ptr<LauncherProcess> launcher;
  HWND window = nullptr;
};

// The count rises across openings, and each close stores it in both stores as AMF3. What the
// movie wrote stays in the engine when the launcher is killed before the save; the stored copy,
// older, must not overwrite it at the next opening. (The first opening also turns the page:
// every opening costs seconds.)
TEST_F(As3BookE2e, CountRisesAcrossOpeningsAndAKilledLauncherLosesNone) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows(OwnNotesShownStart(1)));
  // The page's flipToPage, as the launcher calls it for another program's WM_USER + 112, reaches
  // the movie's callback.
  DWORD_PTR result = 1;
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 112, 3, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_EQ("{\"v\":\"; page 3\"}",
            probe->AskUntil(kBookPagePath, As3ShownTextExpression() + ".slice(-8)", "\"; page 3\""));
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(std::optional<double>(1), As3Count(ReadFileAt(DataFile())));
  EXPECT_EQ(std::optional<double>(1), As3Count(ReadFileAt(As3PerUserFile())));

  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows(OwnNotesShownStart(2)));
  DWORD exitCode = 0;
  EXPECT_FALSE(launcher->WaitForExit(0, exitCode)) << "ended on its own";  // ended: TerminateProcess
  EXPECT_EQ(std::optional<double>(1), As3Count(ReadFileAt(DataFile())));
  EXPECT_EQ(std::optional<double>(1), As3Count(ReadFileAt(As3PerUserFile())));
  // The engine closes the page of a host that went away (the emulator writes its objects as it goes).
  ASSERT_TRUE(probe->WaitUntilGone(kBookPagePath));

  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shows(OwnNotesShownStart(3)));
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(std::optional<double>(3), As3Count(ReadFileAt(DataFile())));
  EXPECT_EQ(std::optional<double>(3), As3Count(ReadFileAt(As3PerUserFile())));
}

// A file of the player's road, with the reference tables across the file as the player writes
// them, is read by the movie whole; the count goes on from it and is stored as AMF3, in a file
// that the movie reads whole again when the engine no longer holds the object.
TEST_F(As3BookE2e, PlayersAmf3FileIsReadByTheMovieAndStoredReadable) {
  book.Write(std::string("resources/_mydata_/") + kAs3ObjectName + ".sol", PlayersNotesSol(41));
  ASSERT_EQ(std::optional<double>(41), As3Count(PlayersNotesSol(41)));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shows(PlayersNotesShown(42)));
  ASSERT_TRUE(CloseThroughThePage());
  EXPECT_EQ(std::optional<double>(42), As3Count(ReadFileAt(DataFile())));
  EXPECT_EQ(std::optional<double>(42), As3Count(ReadFileAt(As3PerUserFile())));

  ASSERT_TRUE(probe->WaitUntilGone(kBookPagePath));
  ASSERT_TRUE(probe->ClearStorage());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shows(PlayersNotesShown(43)));
  EXPECT_TRUE(CloseThroughThePage());
}

}  // namespace
