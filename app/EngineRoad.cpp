// The book in the WebView2 engine: the view's creation and events, the reader's data restored
// through the document-created script and saved at the close request.
//
// No modal loop may run inside one of the engine's handlers (the engine stops answering while it
// is on the stack), so the handlers only note what arrived and post WM_PWV_ENGINE_EVENT.
#include <stdexcept>

#include "app/EngineSettings.h"
#include "app/Launcher.h"
#include "bridge/OutsideAddresses.h"
#include "bridge/PageKeys.h"
#include "bridge/WebViewPageEngine.h"
#include "config/Unicode.h"
#include "platform/Shell.h"
#include "platform/Text.h"

using namespace platform;

void TfmLauncher::StartEngine(const std::string& pagePath) {
  if (!FEngineStore) throw std::logic_error("The book engine has no store for the reader's data.");
  FEngineDataFolder = FEngineStore->DataFolder();
  // An internal-use instance neither restores nor saves, on either road.
  if (!FInternalUse) FEngineRestore = FEngineStore->PrepareRestore(BookDataFolder(), FParams.BookId);
  const std::string programFolder = ProgramFolder();
  FWebView = std::make_unique<TWebView>(
      *this, BookEngineSettings(programFolder, FEngineDataFolder, FEngineRestore.script,
                                EngineAddress(pagePath)));
  FPageLink.SetEngine(std::make_unique<TWebViewPageEngine>(*FWebView, programFolder));

  FWebView->OnReady = [this] { FWebView->Focus(); };
  FWebView->OnFailure = [this](WebViewFailure failure, HRESULT) {
    switch (failure) {
      case WebViewFailure::Creation: PostEngineEvent(kEngineCreationFailed); return;
      case WebViewFailure::RuntimeTooOld: PostEngineEvent(kEngineRuntimeTooOld); return;
      case WebViewFailure::ProcessFailed: PostEngineEvent(kEngineProcessFailed); return;
    }
  };
  // Recorded only once a document of the book has run the restore: a record of items the engine
  // never got would make its older items look newer at the next opening.
  FWebView->OnNavigationCompleted = [this](bool success) {
    if (!success || FNavigatedOnce) return;
    FNavigatedOnce = true;
    PostEngineEvent(kEngineNavigated);
  };
  FWebView->OnExternalAddress = [this](const std::u16string& address) {
    FExternalAddresses.push_back(address);
    PostEngineEvent(kEngineExternalAddress);
  };
  // Keys typed in the book's documents, as their script reports them: the same rules as keys
  // that reach the window. The engine's accelerator keys are not taken as well: each of them
  // reaches the document too, so it would count twice.
  FWebView->OnWebMessage = [this](const std::u16string& source, const std::u16string& json) {
    if (!IsBookAddress(source)) return;
    const auto key = PageKeyFromMessage(WideToUtf8(json));
    if (!key) return;
    FPageKeys.push_back(*key);
    PostEngineEvent(kEnginePageKey);
  };
}

void TfmLauncher::PostEngineEvent(TEngineEvent event) {
  PostMessageA(Handle(), WM_PWV_ENGINE_EVENT, event, 0);
}

void TfmLauncher::EngineEvent(WPARAM event) {
  switch (event) {
    case kEngineCreationFailed:
    case kEngineRuntimeTooOld:
    case kEngineProcessFailed:
      // Nothing is lost: the stored copies are untouched, and what the engine kept stays in its
      // storage, where the next opening finds it newer than the record.
      if (FClosed) return;
      tmCheckAppId.SetEnabled(false);
      ShowInformation(event == kEngineCreationFailed  ? kEngineCreationFailedText
                      : event == kEngineRuntimeTooOld ? kEngineRuntimeRequired
                                                      : kEngineProcessFailedText);
      FinishClose();
      return;
    case kEngineNavigated:
      // Only what the page reports as written is recorded: an item the engine refused still
      // holds its older bytes, which must not look like the movie's change at the close.
      if (!FEngineStore || FInternalUse || FEngineRestore.items.empty() || !FWebView) return;
      FWebView->ExecuteScript(AnsiToWide(FEngineStore->RestoredScript()),
                              [this](HRESULT result, const std::u16string& json) {
                                FRestoredResult = result;
                                FRestoredJson = json;
                                PostEngineEvent(kEngineRestoreAnswered);
                              });
      return;
    case kEngineRestoreAnswered:
      if (FRestoredResult >= 0)
        FEngineStore->RecordRestored(FParams.BookId, FEngineRestore.items, WideToUtf8(FRestoredJson));
      return;
    case kEngineSaveAnswered: EngineSaveAnswered(); return;
    case kEngineMarked:
      if (!FClosed) FinishClose();
      return;
    case kEngineExternalAddress:
      // A book stays a book: web and mail addresses open in the reader's programs for them,
      // whatever else a page asks for is dropped.
      while (!FExternalAddresses.empty()) {
        const std::u16string address = std::move(FExternalAddresses.front());
        FExternalAddresses.pop_front();
        if (IsShellAddress(address)) ShellOpenW(Handle(), address, SW_SHOWNORMAL);
      }
      return;
    case kEnginePageKey:
      // One key a message: a key that closes the book leaves the later ones to their own turn.
      if (!FPageKeys.empty()) {
        const TPageKey key = FPageKeys.front();
        FPageKeys.pop_front();
        FPageLink.Key(key.message, static_cast<WPARAM>(key.virtualKey), key.ctrlDown);
      }
      return;
    default: return;
  }
}

void TfmLauncher::CloseBook() {
  if (!EngineRoad()) {
    Close();
    return;
  }
  if (FClosed || FSaveRequested) return;
  const bool saves = FWebView && FWebView->Ready() && FEngineStore && !FInternalUse &&
                     !FParams.BookId.empty();
  if (!saves) {
    FinishClose();
    return;
  }
  FSaveRequested = true;
  tmCheckAppId.SetEnabled(false);
  tmEngineSave.SetEnabled(true);
  FWebView->ExecuteScript(AnsiToWide(FEngineStore->SaveScript(FParams.BookId)),
                          [this](HRESULT result, const std::u16string& json) {
                            FSaveResult = result;
                            FSaveJson = json;
                            PostEngineEvent(kEngineSaveAnswered);
                          });
}

void TfmLauncher::EngineSaveAnswered() {
  if (FClosed) return;  // the wait ran out first
  try {
    if (FSaveResult < 0) {
      FinishClose();
      return;
    }
    FEngineStore->Save(BookDataFolder(), FParams.BookId, WideToUtf8(FSaveJson));
  } catch (...) {
    FinishClose();
    throw;
  }
  // The mark goes into the engine after the save, so that an engine that loses the movie's last
  // writes loses the mark with them; the close waits for it within the same bound.
  FWebView->ExecuteScript(AnsiToWide(FEngineStore->MarkScript(FParams.BookId)),
                          [this](HRESULT, const std::u16string&) { PostEngineEvent(kEngineMarked); });
}

void TfmLauncher::FinishClose() {
  tmEngineSave.SetEnabled(false);
  FClosed = true;
  Close();
}
