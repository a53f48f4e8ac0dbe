// Opening the book: the road, the launching page's settings, the book's files and
// identity, the reader's data, the browser's navigation and the modal run.
#include <stdexcept>

#include "app/Launcher.h"
#include "config/BookHost.h"
#include "config/BookPackage.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "readerdata/UserData.h"

using namespace platform;

namespace {

std::string PageErrorText(const std::string& pagePath) {
  return "There are some errors in " + pagePath + ".";
}

// The folder part of a path, with "/" separators.
std::string SlashFolderOf(const std::string& path) {
  return ToSlashPath(ExtractFilePath(ToBackslashPath(path)));
}

}  // namespace

int TfmLauncher::OpenBook(const std::string& pagePath) {
  if (!FileExists(pagePath)) return mrCancel;
  if (FRoad.kind == TRoadKind::None) {
    ShowInformation(FRoad.message);
    return mrCancel;
  }
  if (!ReadLaunchingPage(pagePath)) {
    ShowInformation(PageErrorText(pagePath));
    return mrCancel;
  }
  if (FParams.Title.empty()) FParams.Title = kDefaultTitle;

  if (EngineRoad()) {
    // The view is created and navigates while the modal run goes on.
    StartEngine(pagePath);
    return ShowModal();
  }

  // Without local storage yet, a second instance makes the player create it first. Either way
  // the book opens.
  if (!FInternalUse) RestoreUserDataAtOpen(BookDataFolder(), FParams.BookId);

  if (!FBrowser) throw std::runtime_error("The browser control is not available.");
  FBrowser->Navigate(AnsiToWide(PageAddress(pagePath)));
  return ShowModal();
}

bool TfmLauncher::ReadLaunchingPage(const std::string& pagePath) {
  if (AnsiLowerCase(ExtractFileExt(pagePath)).find(".htm") == std::string::npos) return false;
  if (!FileExists(pagePath)) return false;
  const std::string page = LoadFileToMemory(pagePath);
  return ParseLaunchingPage(page, SlashFolderOf(pagePath));
}

bool TfmLauncher::ParseLaunchingPage(const std::string& page, const std::string& pageFolder) {
  if (!ReadLaunchingPageParams(page, FParams)) return false;
  // Relative to the page's folder, as the browser resolves it (a drive letter included).
  FParams.UrlOfMain = pageFolder + FParams.UrlOfMain;
  const std::string descriptor = SlashFolderOf(FParams.UrlOfMain) + FParams.UrlOfFlipBook;
  if (!FileExists(FParams.UrlOfMain) || !FileExists(descriptor)) return false;
  FParams.BookId = ReadBookId(descriptor);
  return !FParams.BookId.empty();
}

std::string TfmLauncher::PageAddress(const std::string& pagePath) const {
  std::string address = pagePath + "?pn=" + FPn;
  if (!DirectoryExists(ExtractFilePath(pagePath) + "resources\\_pdfs_")) address += "&nopdf=1";
  return address;
}

std::string TfmLauncher::EngineAddress(const std::string& pagePath) const {
  std::string address = kBookOrigin + ExtractFileName(pagePath) + "?pn=" + FPn;
  if (!DirectoryExists(ExtractFilePath(pagePath) + "resources\\_pdfs_")) address += "&nopdf=1";
  return address;
}

std::string TfmLauncher::BookDataFolder() const {
  return IncludeTrailingBackslash(IncludeTrailingBackslash(FParams.BookFilesDir) + "..\\" +
                                  "resources\\_mydata_");
}
