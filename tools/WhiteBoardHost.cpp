/*
 * Builds the whiteboard window from a fixed 96-DPI design and scales it to the screen's DPI when
 * created. It then hosts either the player control with the movie path or, when engine settings
 * are given, a web view. A view failure arrives as a posted message: the view is dropped, the
 * window hidden and a notice shown, and FormShow makes a new view next time.
 */
#include "tools/WhiteBoardHost.h"

#include "config/Unicode.h"
#include "tools/Foreground.h"

using namespace platform;

namespace {

constexpr int kClientWidth = 1344;
constexpr int kClientHeight = 768;

TFormDesign WhiteBoardDesign() {
  TFormDesign design;
  design.Caption = u"White Board";
  design.ClientWidth = kClientWidth;
  design.ClientHeight = kClientHeight;
  design.BorderStyle = TBorderStyle::bsSingle;
  design.SystemMenu = true;
  design.MinimizeBox = false;
  design.MaximizeBox = false;
  design.Position = TPosition::poScreenCenter;
  return design;
}

}  // namespace

std::string WhiteBoardMoviePath(const std::string& programFolder) {
  return programFolder + "PagewickVantroSystem\\WhiteBoard.swf";
}

TWhiteBoard::TWhiteBoard(TWhiteBoardSetup setup) : TForm(WhiteBoardDesign()), FSetup(std::move(setup)) {}
TWhiteBoard::~TWhiteBoard() = default;

void TWhiteBoard::FormCreate() {
  // At 144 DPI the 1344x768 client becomes 2016x1152; multiplying before dividing keeps integer
  // precision.
  if (FSetup.dpi != 96)
    SetClientSize(kClientWidth * FSetup.dpi / 96, kClientHeight * FSetup.dpi / 96);
  if (FSetup.engine) {
    MakeView();
    return;
  }
  FFlash = std::make_unique<TShockwaveFlash>(*this);
  FFlash->SetMovie(AnsiToWide(WhiteBoardMoviePath(FSetup.programFolder)));
}

void TWhiteBoard::MakeView() {
  FView = std::make_unique<TWebView>(*this, *FSetup.engine);
  FView->OnFailure = [this](WebViewFailure, HRESULT) {
    PostMessageA(Handle(), WM_PWV_WHITEBOARD_FAILED, 0, 0);
  };
}

void TWhiteBoard::FormShow() {
  if (FSetup.engine && !FView) MakeView();
}

bool TWhiteBoard::HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  // WM_MOVE still returns false, so the form's own handling runs after the view is told.
  if (message == WM_MOVE && FView) FView->ParentMoved();
  if (message != WM_PWV_WHITEBOARD_FAILED) return false;
  result = 0;
  // Leaving FView null is what lets FormShow make it again.
  FView.reset();
  Hide();
  ShowInformation(kWhiteBoardEngineFailed);
  return true;
}

void ShowWhiteBoard(FormPtr<TWhiteBoard>& board, const TWhiteBoardSetup& setup) {
  if (!board)
    board = CreateForm<TWhiteBoard>(setup);
  else
    ForceForeground(board->Handle());
  board->Show();
}
