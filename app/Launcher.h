// The launcher window: the program's only main window. It fills the desktop work area, hosts the
// browser in which the book runs and holds the launcher's state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "config/LaunchingPage.h"
#include "platform/Browser.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "platform/Windows.h"

// System commands of the launcher window: "About Us" has an entry in the system menu; the
// whiteboard and the calculator come only from other programs.
inline constexpr platform::WPARAM kAboutCommand = 1526;
inline constexpr platform::WPARAM kWhiteBoardCommand = 1527;
inline constexpr platform::WPARAM kCalculatorCommand = 1528;
// Any process may send this to raise the launcher (wParam and lParam are ignored).
inline constexpr platform::UINT WM_PWV_BRING_TO_FRONT = 0x0400 + 108;
// Any process may send this to raise the launcher and show a page of the book (wParam).
inline constexpr platform::UINT WM_PWV_FLIP_TO_PAGE = 0x0400 + 112;
// System command of the diagnostic read-out of two page variables (no menu entry carries it).
inline constexpr platform::WPARAM kDiagnosticsCommand = 1525;
// Shown until the book's title is known, and in place of an empty title.
inline constexpr char16_t kDefaultTitle[] = u"Pagewick Vantro";

class TWhiteBoard;

class TfmLauncher : public platform::TForm {
public:
  TfmLauncher();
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
  // Where the reader's data of the book is kept: the parent of the book's files folder,
  // then resources\_mydata_\ .
  std::string BookDataFolder() const;

  // Restores the program when minimised and brings its window to the front.
  void BringToFront();

  // Script bridge (bridge/): statements run in the page's window, reads of its variables.
  // A failing Document read raises from all of them; the integer reads give 0 for every other
  // failure, the text reads raise it.
  void RunPageScript(const std::string& statement);
  std::int32_t GetExternalAppId();
  std::int32_t GetActionId();
  std::string GetUiLanguage();
  std::string GetActionParam1();
  std::string GetActionParam2();
  std::string GetActionParam3();
  std::string GetActionParam4();
  // Message WM_PWV_FLIP_TO_PAGE: to the front, then the page is asked to show page wParam.
  void FlipToPage(platform::WPARAM page);
  // System command 1525: page 3, then ExternalAppId and uiLanguage in two message boxes.
  void CommandDiagnostics();
  // Carries out one request of the page (ActionId and ActionParam1 to ActionParam4).
  void TakeAction(std::int32_t actionId, const std::string& param1, const std::string& param2,
                  const std::string& param3, const std::string& param4);

  // Companion programs: started, or raised when they run; closed with the window.
  void OpenNotepad();
  void OpenCalculator();
  void CloseNotepad();
  void CloseCalculator();
  // Opens a file or address with the shell's program for it; failures are not reported.
  void OpenResource(const std::string& path);
  // Shows the launcher's one whiteboard window, made on first use, raised afterwards.
  void ShowWhiteBoard();
  // Shows the About window modally.
  void ShowAbout();
  // Runs a system command of the launcher's own; false for any other command, which gets the
  // standard handling.
  bool RunSystemCommand(platform::WPARAM command);

  const std::string& Pn() const { return FPn; }
  bool InternalUse() const { return FInternalUse; }
  const TLaunchingPageParams& Params() const { return FParams; }
  platform::TWebBrowser* Browser() const { return FBrowser.get(); }
  platform::TEdit& MockEdit() { return edtMock; }
  platform::TTimer& CheckAppIdTimer() { return tmCheckAppId; }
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
  void tmCheckAppIdTimer();
  void PlaceOverWorkArea();
  void AddAboutToSystemMenu();
  std::int32_t ReadPageInteger(const std::u16string& name);
  std::string ReadPageText(const std::u16string& name);
  void RunCommand(const std::string& kind, const std::string& command);
  void OpenResourceFile(const std::string& location);
  void ImportFile(const std::string& kind, const std::string& folder, const std::string& tag);

  // Components of the window's design.
  platform::TEdit edtMock;
  platform::TTimer tmCheckAppId;

  std::string FPn;
  bool FInternalUse = false;
  TLaunchingPageParams FParams;
  platform::ProcessInformation FNotepadProcess;
  platform::ProcessInformation FCalculatorProcess;
  std::unique_ptr<platform::TWebBrowser> FBrowser;
  platform::FormPtr<TWhiteBoard> FWhiteBoard;
};
