#include "tools/WhiteBoardHost.h"

#include "app/Foreground.h"
#include "app/Launcher.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/Text.h"

using namespace platform;

namespace {

TFormDesign WhiteBoardDesign() {
  TFormDesign design;
  design.Caption = u"White Board";
  design.ClientWidth = 1344;
  design.ClientHeight = 768;
  design.BorderStyle = TBorderStyle::bsSingle;
  design.SystemMenu = true;
  design.MinimizeBox = false;
  design.MaximizeBox = false;
  design.Position = TPosition::poScreenCenter;
  return design;
}

}  // namespace

std::string WhiteBoardMoviePath() {
  return ExtractFilePath(GetModuleFileNameA()) + "PagewickVantroSystem\\WhiteBoard.swf";
}

TWhiteBoard::TWhiteBoard() : TForm(WhiteBoardDesign()) {}
TWhiteBoard::~TWhiteBoard() = default;

void TWhiteBoard::FormCreate() {
  FFlash = std::make_unique<TShockwaveFlash>(*this);
  FFlash->SetMovie(AnsiToWide(WhiteBoardMoviePath()));
}

void TfmLauncher::ShowWhiteBoard() {
  if (!FWhiteBoard)
    FWhiteBoard = CreateForm<TWhiteBoard>();
  else
    ForceForeground(FWhiteBoard->Handle());
  FWhiteBoard->Show();
}
