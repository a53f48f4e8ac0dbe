// The whiteboard window: one per launcher, made on the first request, hidden on close and shown
// again with its player control and place.
#include <gtest/gtest.h>

#include <string>

#include "app/Launcher.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimUi.h"
#include "tools/WhiteBoardHost.h"

using platform::HWND;

namespace {

// Walks the child controls of the board's window and returns the first whose class name is
// "TShockwaveFlash"; with none it records a non-fatal failure and returns an empty record, so the
// caller's comparisons fail instead of crashing.
sim::WindowRecord FlashOf(const TWhiteBoard& board) {
  for (const auto& control : sim::Controls(board.Handle()))
    if (control.className == "TShockwaveFlash") return control;
  ADD_FAILURE() << "no player control";
  return {};
}

// The simulator's form list can hold forms flagged destroyed; only those without the flag count.
int LiveForms() {
  int live = 0;
  for (const auto& form : sim::Forms()) live += form.destroyed ? 0 : 1;
  return live;
}

}  // namespace

TEST(WhiteBoard, FirstRequestMakesACentredWindowPlayingTheMovie) {
  // A known screen size makes the centring checkable: Left must be (1920 - Width) / 2, using the
  // outer width rather than the 1344-wide client area, so an outer width of 1360 would give 280.
  sim::SetScreenSize(1920, 1080);
  auto launcher = platform::CreateForm<TfmLauncher>();
  EXPECT_EQ(nullptr, launcher->WhiteBoard());
  launcher->ShowWhiteBoard();
  TWhiteBoard* board = launcher->WhiteBoard();
  ASSERT_NE(nullptr, board);
  EXPECT_TRUE(board->Visible());
  EXPECT_EQ(u"White Board", board->Caption());
  EXPECT_EQ(1344, board->ClientWidth());
  EXPECT_EQ(768, board->ClientHeight());
  EXPECT_EQ((1920 - board->Width()) / 2, board->Left());
  EXPECT_EQ((1080 - board->Height()) / 2, board->Top());
  EXPECT_EQ(board->Handle(), sim::Foreground());

  // The player control fills the client area, so its bounds run from 0,0 to exactly the client
  // size of 1344 by 768.
  ASSERT_NE(nullptr, board->Flash());
  EXPECT_EQ(platform::TAlign::alClient, board->Flash()->Align());
  const auto flash = FlashOf(*board);
  // The player control's caption carries the movie path, under a folder named beside the program.
  EXPECT_EQ(u"C:\\Book\\PagewickVantroSystem\\WhiteBoard.swf", flash.caption);
  EXPECT_EQ(0, flash.bounds.left);
  EXPECT_EQ(0, flash.bounds.top);
  EXPECT_EQ(1344, flash.bounds.right);
  EXPECT_EQ(768, flash.bounds.bottom);
}

TEST(WhiteBoard, MoviePathFollowsTheProgramsFolder) {
  const struct {
    const char* program;
    const char16_t* movie;
  } cases[] = {
      {"C:\\Books\\pagewickvantro.exe", u"C:\\Books\\PagewickVantroSystem\\WhiteBoard.swf"},
      {"D:\\pagewickvantro.exe", u"D:\\PagewickVantroSystem\\WhiteBoard.swf"},
      {"C:\\B\xFC" "cher\\pagewickvantro.exe", u"C:\\B\u00FCcher\\PagewickVantroSystem\\WhiteBoard.swf"},
  };
  // Each case resets the simulator before setting the module file name, so every launcher and
  // board is new; in the third case the narrow byte \xFC must come out as U+00FC in the UTF-16
  // caption.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    sim::Reset();
    sim::SetModuleFileName(c.program);
    auto launcher = platform::CreateForm<TfmLauncher>();
    launcher->ShowWhiteBoard();
    EXPECT_EQ(c.movie, FlashOf(*launcher->WhiteBoard()).caption);
  }
}

TEST(WhiteBoard, SecondRequestRaisesTheSameWindow) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->ShowWhiteBoard();
  const HWND board = launcher->WhiteBoard()->Handle();
  // The launcher is put in front first, so the board is in front afterwards only if the second
  // request raises it.
  platform::SetForegroundWindow(launcher->Handle());
  // Only calls made by the second request stay in the log.
  sim::ClearCallLog();
  launcher->ShowWhiteBoard();
  EXPECT_EQ(board, launcher->WhiteBoard()->Handle());
  // Two live forms are the launcher and its one board; a second board would make three.
  EXPECT_EQ(2, LiveForms());
  bool raised = false;
  // Log entries are plain text, so the board's handle number is matched exactly inside the call's
  // text.
  for (const auto& entry : sim::CallLog()) raised |= entry == "SetForegroundWindow(" + std::to_string(board) + ")";
  EXPECT_TRUE(raised);
  EXPECT_EQ(board, sim::Foreground());
}

TEST(WhiteBoard, ClosingHidesItAndTheNextRequestShowsItWhereItWas) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->ShowWhiteBoard();
  TWhiteBoard* board = launcher->WhiteBoard();
  const HWND flash = board->Flash()->Handle();
  // The reader moves it, then closes it.
  board->SetBounds(10, 20, board->Width(), board->Height());
  // Closing must only hide the board: neither its window nor the player control's window is
  // destroyed.
  platform::SendMessageA(board->Handle(), platform::WM_CLOSE, 0, 0);
  EXPECT_FALSE(board->Visible());
  EXPECT_FALSE(sim::Window(board->Handle()).destroyed);
  EXPECT_FALSE(sim::Window(flash).destroyed);

  // The same object comes back with the same player handle, at 10,20 where it was moved, not
  // centred again.
  launcher->ShowWhiteBoard();
  EXPECT_EQ(board, launcher->WhiteBoard());
  EXPECT_TRUE(board->Visible());
  EXPECT_EQ(flash, board->Flash()->Handle());
  EXPECT_EQ(10, board->Left());
  EXPECT_EQ(20, board->Top());
}

TEST(WhiteBoard, EachLauncherHasItsOwnAndItGoesWithIt) {
  auto first = platform::CreateForm<TfmLauncher>();
  auto second = platform::CreateForm<TfmLauncher>();
  first->ShowWhiteBoard();
  EXPECT_EQ(nullptr, second->WhiteBoard());
  second->ShowWhiteBoard();
  ASSERT_NE(nullptr, second->WhiteBoard());
  EXPECT_NE(first->WhiteBoard()->Handle(), second->WhiteBoard()->Handle());
  const HWND board = first->WhiteBoard()->Handle();
  // Destroying the first launcher destroys its board's window, while the second launcher's board
  // stays visible.
  first.reset();
  EXPECT_TRUE(sim::Window(board).destroyed);
  EXPECT_TRUE(second->WhiteBoard()->Visible());
}
