// The engine's road in the launcher's other windows: the whiteboard's view of the same engine,
// and the About window's line naming the engine.
#include <gtest/gtest.h>

#include <string>

#include "EngineRoadFixture.h"
#include "bridge/RequestPaths.h"
#include "config/Unicode.h"
#include "environment/AboutDlg.h"
#include "platform/sim/SimVersion.h"
#include "tools/WhiteBoardHost.h"

using namespace enginesim;

namespace {

// Each test gets EngineRoadTest's setup: the book written, the emulator and WebView2 runtime
// installed, the page functions saveItems, restoredItems and markSave defined, and a launcher
// holding a FakeEngineStore.
class EngineTools : public EngineRoadTest {};

// At a 1920 x 1080 screen the board's client area is 1344 x 768; WhiteBoardScalesWithTheScreensDpi
// checks the same size multiplied by 1.5 at 144 DPI.
TEST_F(EngineTools, WhiteBoardPlaysItsPageInAViewOfTheSameEngine) {
  sim::SetScreenSize(1920, 1080);
  RunBook([&] {
    platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kWhiteBoardCommand, 0);
    TWhiteBoard* board = launcher->WhiteBoard();
    ASSERT_NE(nullptr, board);
    EXPECT_EQ(nullptr, board->Flash());
    ASSERT_NE(nullptr, board->View());
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(u"White Board", board->Caption());
    EXPECT_EQ(1344, board->ClientWidth());
    EXPECT_EQ(768, board->ClientHeight());
    EXPECT_EQ(platform::TAlign::alClient, board->View()->Align());

    // Index 0 is the book's view and index 1 is the board's. The board's view shares the book's
    // profile folder, browser arguments and host mapping, but its document-created script leaves
    // out the store's restore script.
    ASSERT_EQ(2u, sim::WebViews().size());
    const auto book = sim::WebViews()[0].settings;
    const auto view = sim::WebViews()[1];
    EXPECT_EQ(board->Handle(), view.parent);
    EXPECT_EQ(u"https://book.pagewickvantro.example/PagewickVantroSystem/emulator/whiteboard.html",
              view.settings.startAddress);
    // The same environment: profile, arguments and host.
    EXPECT_EQ(book.userDataFolder, view.settings.userDataFolder);
    EXPECT_EQ(book.browserArguments, view.settings.browserArguments);
    EXPECT_EQ(book.virtualHost, view.settings.virtualHost);
    EXPECT_EQ(book.hostFolder, view.settings.hostFolder);
    EXPECT_EQ(std::u16string::npos, view.settings.documentCreatedScript.find(u"restoreItems"));
    // The view becomes ready only once posted messages are delivered, so Ready is checked after
    // Deliver.
    Deliver();
    EXPECT_TRUE(sim::WebViews()[1].ready);

    // Closing hides it; the next request shows the same window and view again.
    platform::SendMessageA(board->Handle(), platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(board->Visible());
    launcher->ShowWhiteBoard();
    EXPECT_EQ(board, launcher->WhiteBoard());
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(2u, sim::WebViews().size());
    EXPECT_FALSE(sim::WebViews()[1].closed);
  });
}

// The engine places its dialogs and accessibility from the window its view sits in: each window
// tells its own view when it moved (Windows sends WM_MOVE).
TEST_F(EngineTools, AMovedWindowTellsItsOwnView) {
  RunBook([&] {
    // WM_MOVE packs the position into lParam with x in the low word and y in the high word:
    // 0x00200010 is x 16, y 32. Each move is counted only on the view inside the window that
    // moved.
    platform::SendMessageA(launcher->Handle(), platform::WM_MOVE, 0, 0x00200010);
    ASSERT_EQ(1u, sim::WebViews().size());
    EXPECT_EQ(1, sim::WebViews()[0].parentMoves);
    platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kWhiteBoardCommand, 0);
    TWhiteBoard* board = launcher->WhiteBoard();
    ASSERT_NE(nullptr, board);
    platform::SendMessageA(board->Handle(), platform::WM_MOVE, 0, 0x00400030);
    platform::SendMessageA(board->Handle(), platform::WM_MOVE, 0, 0x00500030);
    ASSERT_EQ(2u, sim::WebViews().size());
    // The board's two moves leave the book's count at 1.
    EXPECT_EQ(1, sim::WebViews()[0].parentMoves);
    EXPECT_EQ(2, sim::WebViews()[1].parentMoves);
  });
}

// A failed view creation leaves the board form in place but without a view, and hidden. The error
// box comes only after Deliver, outside any engine handler, and the book's modal run goes on.
TEST_F(EngineTools, FailedWhiteBoardViewIsToldAndMadeAgainOnTheNextRequest) {
  RunBook([&] {
    sim::FailWebViewCreation(static_cast<platform::HRESULT>(0x80070002));
    launcher->ShowWhiteBoard();
    Deliver();
    TWhiteBoard* board = launcher->WhiteBoard();
    EXPECT_FALSE(board->Visible());
    EXPECT_EQ(nullptr, board->View());
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ("The whiteboard could not be started.", sim::MessageBoxes()[0].text);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
    // The book goes on.
    EXPECT_EQ(platform::mrNone, launcher->ModalResult());

    // Passing 0 clears the failure. The next request reuses the same board and builds a new view;
    // the total of 3 views is the book's, the failed one and the new one.
    sim::FailWebViewCreation(0);
    launcher->ShowWhiteBoard();
    Deliver();
    EXPECT_EQ(board, launcher->WhiteBoard());
    EXPECT_TRUE(board->Visible());
    ASSERT_NE(nullptr, board->View());
    EXPECT_TRUE(board->View()->Ready());
    EXPECT_EQ(3u, sim::WebViews().size());
  });
}

TEST_F(EngineTools, WhiteBoardScalesWithTheScreensDpi) {
  sim::SetWindowDpi(144);
  RunBook([&] {
    launcher->ShowWhiteBoard();
    EXPECT_EQ(2016, launcher->WhiteBoard()->ClientWidth());
    EXPECT_EQ(1152, launcher->WhiteBoard()->ClientHeight());
  });
}

TEST_F(EngineTools, AboutNamesTheEngineAndTheEmulatorsVersion) {
  struct Case {
    const char* name;
    const char* package;  // nullptr: no package.json
    const char* line;
  };
  const Case cases[] = {
      {"shipped package", "{\"name\": \"@ruffle-rs/ruffle\", \"version\": \"0.6.0\"}",
       "Book engine: WebView2 120.0.2210.91, Ruffle 0.6.0"},
      {"no package", nullptr, "Book engine: WebView2 120.0.2210.91, Ruffle ????"},
      {"not JSON", "version 0.6.0", "Book engine: WebView2 120.0.2210.91, Ruffle ????"},
      {"version not a text", "{\"version\": 6}", "Book engine: WebView2 120.0.2210.91, Ruffle ????"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The launcher is released before sim::Reset so the form goes while the simulated state still
    // exists. SetUp then rebuilds the book and the launcher for this case.
    launcher.reset();
    sim::Reset();
    SetUp();
    // The package file is added after the launcher exists, and EngineLine still sees it.
    if (c.package) sim::AddFile("C:\\Book\\PagewickVantroSystem\\emulator\\package.json", c.package);
    EXPECT_EQ(c.line, launcher->EngineLine());
    std::u16string shown;
    // The modal step reads the label while About is shown. It then closes the form so that
    // ShowAbout returns.
    sim::AddModalStep([&](platform::TForm& form) {
      shown = static_cast<TAboutFm&>(form).LEngine2.Caption();
      form.Close();
    });
    launcher->ShowAbout();
    // The label shows the wide-text form of the same ANSI line.
    EXPECT_EQ(AnsiToWide(c.line), shown);
  }
}

TEST(AboutEngineLine, PlayersRoadNamesThePlayersVersion) {
  launchersim::InstallPlayer("32,0,0,465");
  auto launcher = platform::CreateForm<TfmLauncher>();
  // The player's version "32,0,0,465" is shown with dots in place of the commas.
  EXPECT_EQ("Book engine: Flash Player 32.0.0.465", launcher->EngineLine());
}

TEST(AboutEngineLine, TheLineLeavesTheLayoutAsItWas) {
  auto about = platform::CreateForm<TAboutFm>();
  about->SetEngineLine(u"Book engine: Flash Player 32.0.0.465");
  about->Show();
  EXPECT_EQ(u"Book engine: Flash Player 32.0.0.465", about->LEngine2.Caption());
  EXPECT_EQ(10, about->LEngine2.Left());
  EXPECT_EQ(62, about->LEngine2.Top());
  EXPECT_EQ(264, about->btnOK.Top());
  EXPECT_EQ(299, about->ClientHeight());
}

// Only a prefix of https and the virtual host is replaced, optionally after a file: prefix,
// matched in any case and in either slash form. The host must be followed by a slash. The rest is
// kept unchanged, which is why "C:\\Book\\resources/notes.txt" mixes slashes.
TEST(RequestPaths, VirtualHostBecomesTheProgramFolder) {
  const std::string folder = "C:\\Book\\";
  const struct {
    const char* path;
    const char* local;
  } cases[] = {
      {"https://book.pagewickvantro.example/resources/notes.txt", "C:\\Book\\resources/notes.txt"},
      {"file:///https://book.pagewickvantro.example/resources/notes.txt", "file:///C:\\Book\\resources/notes.txt"},
      {"https:\\\\book.pagewickvantro.example\\resources\\notes.txt", "C:\\Book\\resources\\notes.txt"},
      {"file:\\\\\\https:\\\\book.pagewickvantro.example\\a.pdf", "file:\\\\\\C:\\Book\\a.pdf"},
      {"FILE:///HTTPS://Book.PagewickVantro.Example/a.pdf", "FILE:///C:\\Book\\a.pdf"},
      {"https://book.pagewickvantro.example/", "C:\\Book\\"},
      // Not the host's address: left as it stands.
      {"file:///C:/Book/resources/notes.txt", "file:///C:/Book/resources/notes.txt"},
      {"http://book.pagewickvantro.example/a.pdf", "http://book.pagewickvantro.example/a.pdf"},
      {"https://book.pagewickvantro.example.org/a.pdf", "https://book.pagewickvantro.example.org/a.pdf"},
      {"https://book.pagewickvantro.example", "https://book.pagewickvantro.example"},
      {"x https://book.pagewickvantro.example/a.pdf", "x https://book.pagewickvantro.example/a.pdf"},
      {"https://www.example.org/https://book.pagewickvantro.example/",
       "https://www.example.org/https://book.pagewickvantro.example/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.local, FromVirtualHost(c.path, folder)) << c.path;
}

}  // namespace

namespace {

// At 144 DPI About is scaled by 1.5 from its 96-DPI design. The height of 299 becomes 448.5, which
// lands on 448.
TEST_F(EngineTools, AboutScalesFromItsDesignOnTheEnginesRoad) {
  sim::SetWindowDpi(144);
  int width = 0, height = 0, okLeft = 0, okTop = 0, titleFont = 0;
  sim::AddModalStep([&](platform::TForm& form) {
    auto& about = static_cast<TAboutFm&>(form);
    width = about.ClientWidth();
    height = about.ClientHeight();
    okLeft = about.btnOK.Left();
    okTop = about.btnOK.Top();
    titleFont = about.LTitle2.Font().Height;
    form.Close();
  });
  launcher->ShowAbout();
  // 1.5 times the 96-DPI layout (510 x 299, OK at 380, 264).
  EXPECT_EQ(765, width);
  EXPECT_EQ(448, height);
  EXPECT_EQ(570, okLeft);
  EXPECT_EQ(396, okTop);
  EXPECT_EQ(-19, titleFont);
}

// On the player's road the About window stays at its 96-DPI width of 510 even at 144 DPI.
TEST(AboutEngineLine, PlayersRoadKeepsThe96DpiLayout) {
  launchersim::InstallPlayer();
  sim::SetWindowDpi(144);
  auto launcher = platform::CreateForm<TfmLauncher>();
  int width = 0;
  sim::AddModalStep([&](platform::TForm& form) {
    width = form.ClientWidth();
    form.Close();
  });
  launcher->ShowAbout();
  EXPECT_EQ(510, width);
}

}  // namespace
