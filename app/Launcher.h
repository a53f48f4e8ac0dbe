// The launcher window: the program's only main window. It fills the desktop work area, shows the
// book in the engine of its road (the WebBrowser control, or the WebView2 engine with the movie
// emulator), wires the page link to its timer, messages and keys, and holds the launcher's state.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/BookRoad.h"
#include "app/EngineStore.h"
#include "bridge/ActionRequests.h"
#include "bridge/PageKeys.h"
#include "bridge/PageLink.h"
#include "config/LaunchingPage.h"
#include "platform/Browser.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "platform/WebView.h"
#include "platform/Windows.h"

// System commands of the launcher window: "About Us" has an entry in the system menu; the
// whiteboard and the calculator come only from other programs.
inline constexpr platform::WPARAM kAboutCommand = 1526;
inline constexpr platform::WPARAM kWhiteBoardCommand = 1527;
inline constexpr platform::WPARAM kCalculatorCommand = 1528;
// Any process may send this to raise the launcher (wParam and lParam are ignored).
inline constexpr platform::UINT WM_PWV_BRING_TO_FRONT = 0x0400 + 108;
// System command of the diagnostic read-out of two page variables (no menu entry carries it).
inline constexpr platform::WPARAM kDiagnosticsCommand = 1525;
// Shown until the book's title is known, and in place of an empty title.
inline constexpr char16_t kDefaultTitle[] = u"Pagewick Vantro";
// The engine's events, posted to the launcher window so that their handling (message boxes
// included) runs outside the engine's handlers; wParam is one of TEngineEvent.
inline constexpr platform::UINT WM_PWV_ENGINE_EVENT = 0x8000 + 22;
enum TEngineEvent : platform::WPARAM {
  kEngineCreationFailed = 1,
  kEngineProcessFailed,
  kEngineNavigated,
  kEngineSaveAnswered,
  kEngineExternalAddress,
  kEngineRestoreAnswered,
  kEngineMarked,
  kEnginePageKey,
  kEngineRuntimeTooOld,
};
inline constexpr char kEngineCreationFailedText[] = "The book engine could not be started.";
inline constexpr char kEngineProcessFailedText[] = "The book engine stopped.";
// How long the close waits for the page's answer to the save.
inline constexpr platform::UINT kEngineSaveWait = 5000;

class TWhiteBoard;

class TfmLauncher : public platform::TForm, private TPageHost, private TActionHost {
public:
  // On the road of this process (the program's folder and switches).
  TfmLauncher();
  explicit TfmLauncher(const TBookRoad& road);
  ~TfmLauncher() override;

  // Opens the launching page at pagePath and runs the window modally until the reader closes it.
  // Returns the modal result, or mrCancel at once when the book can't be opened (after telling
  // the reader why, except when there is no page at all). Errors before the modal run (the page
  // can't be read, the browser refuses to navigate) are raised to the caller.
  int OpenBook(const std::string& pagePath);
  // Loads the page and fills FParams; true when the settings, the main file, the package
  // descriptor and the book's identity are all there.
  bool ReadLaunchingPage(const std::string& pagePath);
  // Fills FParams from the page's bytes and checks the book's files; pageFolder uses "/" and
  // ends with "/".
  bool ParseLaunchingPage(const std::string& page, const std::string& pageFolder);

  // The browser's address for the page: the path, "?pn=" and the /pn= switch, then "&nopdf=1"
  // when no "resources\_pdfs_" folder lies beside the page.
  std::string PageAddress(const std::string& pagePath) const;
  // The same on the engine's road: the page's name at the virtual host.
  std::string EngineAddress(const std::string& pagePath) const;
  // Where the reader's data of the book is kept: the parent of the book's files folder,
  // then resources\_mydata_\ .
  std::string BookDataFolder() const;

  // The reader's data on the engine's road (needed before OpenBook on that road).
  void SetEngineStore(std::unique_ptr<TEngineStore> store) { FEngineStore = std::move(store); }

  // Restores the program when minimised and brings its window to the front.
  void BringToFront() override;

  // Companion programs: started, or raised when they run; closed with the window.
  void OpenNotepad() override;
  void OpenCalculator() override;
  void CloseNotepad();
  void CloseCalculator();
  // Opens a file or address with the shell's program for it; failures are not reported.
  void OpenResource(const std::string& path) override;
  // Shows the launcher's one whiteboard window, made on first use, raised afterwards.
  void ShowWhiteBoard() override;
  // Shows the About window modally, with the line that names the book engine.
  void ShowAbout();
  // "Book engine: WebView2 <version>, Ruffle <version>" or "Book engine: Flash Player <version>".
  std::string EngineLine() const;
  // Runs a system command of the launcher's own; false for any other command, which gets the
  // standard handling.
  bool RunSystemCommand(platform::WPARAM command);
  // The close on the engine's road: the page is asked for the reader's data, which is saved
  // when it answers, and the save's mark is then written into the engine; the window closes when
  // that is done, or after kEngineSaveWait without an answer.
  // Elsewhere the window closes at once.
  void CloseBook() override;

  const TBookRoad& Road() const { return FRoad; }
  TPageLink& PageLink() { return FPageLink; }
  const std::string& Pn() const { return FPn; }
  bool InternalUse() const { return FInternalUse; }
  const TLaunchingPageParams& Params() const { return FParams; }
  // The player's road: the WebBrowser control (null when it could not be made).
  platform::TWebBrowser* Browser() const { return FBrowser.get(); }
  // The engine's road: the engine's view, made by OpenBook.
  platform::TWebView* WebView() const { return FWebView.get(); }
  platform::TEdit& MockEdit() { return edtMock; }
  platform::TTimer& CheckAppIdTimer() { return tmCheckAppId; }
  platform::TTimer& EngineSaveTimer() { return tmEngineSave; }
  const platform::ProcessInformation& NotepadProcess() const { return FNotepadProcess; }
  const platform::ProcessInformation& CalculatorProcess() const { return FCalculatorProcess; }
  // Null until the first whiteboard request.
  TWhiteBoard* WhiteBoard() const { return FWhiteBoard.get(); }

  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  bool HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                     platform::LRESULT& result) override;
  bool WantChildKey(platform::HWND child, platform::UINT message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

private:
  // TPageHost, TActionHost
  bool FullScreen() const override { return FParams.UseFullScreen; }
  void TakeAction(const TPageRequest& request) override;
  platform::HWND Window() const override { return Handle(); }
  void RunPageStatement(const std::string& statement) override { FPageLink.Run(statement); }
  std::string LocalPath(const std::string& pagePath) const override;

  void PlaceOverWorkArea();
  void AddAboutToSystemMenu();
  std::string ProgramFolder() const;
  bool EngineRoad() const { return FRoad.kind == TRoadKind::Engine; }
  void StartEngine(const std::string& pagePath);
  void PostEngineEvent(TEngineEvent event);
  void EngineEvent(platform::WPARAM event);
  void EngineSaveAnswered();
  void FinishClose();

  TBookRoad FRoad;
  // Components of the window's design.
  platform::TEdit edtMock;
  platform::TTimer tmCheckAppId;
  platform::TTimer tmEngineSave;

  std::string FPn;
  bool FInternalUse = false;
  TLaunchingPageParams FParams;
  platform::ProcessInformation FNotepadProcess;
  platform::ProcessInformation FCalculatorProcess;
  TPageLink FPageLink;
  std::unique_ptr<TEngineStore> FEngineStore;
  std::string FEngineDataFolder;
  TEngineRestore FEngineRestore;
  bool FNavigatedOnce = false;
  bool FSaveRequested = false;
  bool FClosed = false;  // the engine's road: the close went through; WM_CLOSE passes
  platform::HRESULT FSaveResult = 0;
  std::u16string FSaveJson;
  platform::HRESULT FRestoredResult = 0;
  std::u16string FRestoredJson;
  std::deque<std::u16string> FExternalAddresses;
  std::deque<TPageKey> FPageKeys;
  platform::FormPtr<TWhiteBoard> FWhiteBoard;
  std::unique_ptr<platform::TWebBrowser> FBrowser;
  // Last: destroyed first, so that none of its handlers runs on a half-destroyed window.
  std::unique_ptr<platform::TWebView> FWebView;
};
