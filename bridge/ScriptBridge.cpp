// The launcher's side of the link with the page: statements run in the page's window, reads of
// its global variables, and the window events that become page calls.
#include "app/Launcher.h"
#include "bridge/PageCalls.h"
#include "config/Unicode.h"
#include "platform/Browser.h"

using namespace platform;

namespace {

// A global variable of the page's window, read late-bound through the document's parentWindow.
// A missing document or window fails as a member read of an empty value does.
Variant PageVariable(const std::optional<PageDocument>& document, const std::u16string& name) {
  const Variant documentValue = document ? document->AsVariant() : Variant();
  return documentValue.ReadMember(u"parentWindow").ReadMember(name);
}

std::u16string PageVariableText(TWebBrowser* browser, const std::u16string& name) {
  const auto document = browser ? browser->Document() : std::nullopt;
  return PageVariable(document, name).ToText();
}

}  // namespace

void TfmLauncher::RunPageScript(const std::string& statement) {
  if (!FBrowser) return;
  const auto document = FBrowser->Document();
  if (!document) return;
  const auto window = document->QueryHtmlDocument2().ParentWindow();
  if (!window) return;
  // The page's own failures (a script error, a function it lacks) are not the launcher's.
  (void)window->ExecScript(AnsiToWide(statement), u"JavaScript");
}

std::int32_t TfmLauncher::ReadPageInteger(const std::u16string& name) {
  if (!FBrowser) return 0;
  const auto document = FBrowser->Document();  // its failure is the caller's
  try {
    return PageVariable(document, name).ToInt32();
  } catch (const std::exception&) {
    return 0;
  }
}

std::string TfmLauncher::ReadPageText(const std::u16string& name) {
  return WideToAnsi(PageVariableText(FBrowser.get(), name));
}

std::int32_t TfmLauncher::GetExternalAppId() { return ReadPageInteger(u"ExternalAppId"); }
std::int32_t TfmLauncher::GetActionId() { return ReadPageInteger(u"ActionId"); }
std::string TfmLauncher::GetUiLanguage() { return ReadPageText(u"uiLanguage"); }
std::string TfmLauncher::GetActionParam1() { return ReadPageText(u"ActionParam1"); }
// It becomes a path: no best-fit look-alike of a separator or a dot may come into it.
std::string TfmLauncher::GetActionParam2() {
  return WideToAnsiNoBestFit(PageVariableText(FBrowser.get(), u"ActionParam2"));
}
std::string TfmLauncher::GetActionParam3() { return ReadPageText(u"ActionParam3"); }
std::string TfmLauncher::GetActionParam4() { return ReadPageText(u"ActionParam4"); }

void TfmLauncher::FlipToPage(WPARAM page) {
  BringToFront();
  RunPageScript(FlipToPageStatement(static_cast<std::int32_t>(static_cast<std::uint32_t>(page))));
}

void TfmLauncher::CommandDiagnostics() {
  SendMessageA(Handle(), WM_PWV_FLIP_TO_PAGE, 3, 0);
  ShowMessage(std::to_string(GetExternalAppId()));
  ShowMessage(GetUiLanguage());
}

// Key releases go to the page; in full-screen books Esc and F12 close the window. The key is
// never swallowed.
bool TfmLauncher::WantChildKey(HWND, UINT message, WPARAM wParam, LPARAM) {
  const auto key = static_cast<std::int32_t>(wParam);
  if (FParams.UseFullScreen && message == WM_KEYDOWN) {
    if (key == VK_ESCAPE || key == VK_F12) Close();
  } else if (message == WM_KEYUP) {
    RunPageScript(HandleKeyboardStatement(key, GetKeyState(VK_CONTROL) < 0));
  }
  return false;
}
