#include "app/Launcher.h"

#include "app/CommandLine.h"
#include "config/Resources.h"
#include "bridge/BrowserPageEngine.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/Text.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"
#include "tools/Foreground.h"
#include "tools/WhiteBoardHost.h"

using namespace platform;

namespace {

TFormDesign LauncherDesign() {
  TFormDesign design;
  design.Caption = kDefaultTitle;
  design.Width = 800;
  design.Height = 600;
  design.BorderStyle = TBorderStyle::bsSizeable;
  design.SystemMenu = true;
  design.MinimizeBox = true;
  design.MaximizeBox = true;
  return design;
}

}  // namespace

TfmLauncher::TfmLauncher() : TfmLauncher(DecideProcessRoad()) {}

TfmLauncher::TfmLauncher(const TBookRoad& road)
    : TForm(LauncherDesign()),
      FRoad(road),
      edtMock(*this, 30, 39, 148, 24, u"edtMock"),
      tmCheckAppId(*this, 500, [this] { FPageLink.Tick(); }),
      tmEngineSave(*this, kEngineSaveWait, [this] { FinishClose(); }),
      FPageLink(Handle(), *this, tmCheckAppId) {}

TfmLauncher::~TfmLauncher() = default;

void TfmLauncher::FormCreate() {
  PlaceOverWorkArea();
  // The engine's view needs the page's settings: OpenBook makes it.
  if (!EngineRoad()) {
    FBrowser = std::make_unique<TWebBrowser>(*this);
    FPageLink.SetEngine(std::make_unique<TBrowserPageEngine>(*FBrowser));
  }
  ReadSwitches(FInternalUse, FPn);
  // The edit box keeps the keyboard focus on the window's own controls (and so under the
  // keyboard hook) without being seen: it sits just above the client area.
  edtMock.SetTop(-edtMock.Top());
  AddAboutToSystemMenu();
}

void TfmLauncher::PlaceOverWorkArea() {
  RECT area;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    area = RECT{};
    area.right = GetSystemMetrics(SM_CXSCREEN);
    area.bottom = GetSystemMetrics(SM_CYSCREEN);
  }
  SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// "About Us" and a separator go in front of the menu's last item ("Close" on Windows).
void TfmLauncher::AddAboutToSystemMenu() {
  const HMENU menu = GetSystemMenu(Handle(), 0);
  const int count = GetMenuItemCount(menu);
  const std::string about = LoadStringA(IDS_ABOUT_US);
  InsertMenuA(menu, static_cast<UINT>(count - 1), MF_BYPOSITION, kAboutCommand, about.c_str());
  InsertMenuA(menu, static_cast<UINT>(count), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

std::string TfmLauncher::ProgramFolder() const { return ExtractFilePath(GetModuleFileNameA()); }

void TfmLauncher::FormShow() {
  SetCaption(FParams.Title);
  SetApplicationTitle(WideToAnsi(FParams.Title));
  tmCheckAppId.SetEnabled(true);
}

void TfmLauncher::FormDestroy() {
  // The companions go first, for every launcher, whether or not a book was opened.
  CloseCalculator();
  CloseNotepad();
  // The engine's road saved at the close request, out of the engine's storage.
  if (FInternalUse || EngineRoad()) return;
  // Without a book identity the page was never read as a book: there is nothing of the book's
  // to save, and the data folder would be made from an empty book folder (the drive's root).
  if (FParams.BookId.empty()) return;
  const std::string folder = BookDataFolder();
  if (!IsFolderWritable(folder)) return;
  ForceDirectories(folder);
  SaveUserData(folder, FParams.BookId);
}

bool TfmLauncher::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  result = 0;
  if (message == WM_PWV_BRING_TO_FRONT) {
    BringToFront();
    return true;
  }
  if (message == WM_PWV_FLIP_TO_PAGE) {
    FPageLink.FlipToPage(wParam);
    return true;
  }
  if (message == WM_SYSCOMMAND && RunSystemCommand(wParam)) return true;
  if (message == WM_MOVE && FWebView) FWebView->ParentMoved();
  if (FPageLink.HandleMessage(message)) return true;
  if (message == WM_PWV_ENGINE_EVENT) {
    EngineEvent(wParam);
    return true;
  }
  // The engine's road: the close asks the page for the reader's data first.
  if (message == WM_CLOSE && EngineRoad() && !FClosed) {
    CloseBook();
    return true;
  }
  return false;
}

// Key releases go to the page; in full-screen books Esc and F12 close the window. The key is
// never swallowed.
bool TfmLauncher::WantChildKey(HWND, UINT message, WPARAM wParam, LPARAM) {
  FPageLink.Key(message, wParam);
  return false;
}

void TfmLauncher::BringToFront() {
  ApplicationRestore();
  ApplicationBringToFront();
  ShowWindow(Handle(), SW_RESTORE);
  // The application window carries the task-bar button and owns this window.
  ForceForeground(ApplicationHandle());
}

void TfmLauncher::TakeAction(const TPageRequest& request) { ::TakeAction(*this, request); }

std::string TfmLauncher::LocalPath(const std::string& pagePath) const {
  return FPageLink.LocalPath(pagePath);
}
