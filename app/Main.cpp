#include "app/Main.h"

#include "config/Paths.h"
#include "platform/Com.h"
#include "platform/Text.h"
#include "platform/WebView.h"

namespace {

// COM for the user-interface thread, from before the first window until after the last.
class ComApartment {
public:
  ComApartment() : initialized_(platform::CoInitialize() >= 0) {}
  ~ComApartment() {
    if (initialized_) platform::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

private:
  bool initialized_;
};

}  // namespace

std::string LaunchingPagePath() {
  return ExtractFilePath(platform::GetModuleFileNameA()) + kLaunchingPageName;
}

int RunProgram(const std::function<std::unique_ptr<TEngineStore>()>& makeEngineStore) {
  ComApartment com;
  try {
    // The road is known before the first window: only the engine's road makes the process DPI
    // aware, and that must come before any window exists.
    const TBookRoad road = DecideProcessRoad();
    if (road.kind == TRoadKind::Engine) platform::MakeProcessDpiAware();
    // Freed on leaving the block, also when the opening raises: its destruction handler saves
    // the reader's data.
    auto launcher = platform::CreateForm<TfmLauncher>(road);
    if (road.kind == TRoadKind::Engine) launcher->SetEngineStore(makeEngineStore());
    launcher->OpenBook(LaunchingPagePath());
  } catch (...) {
    // An error before the modal run (the page can't be read, the browser refuses to navigate)
    // ends the program quietly.
  }
  return 0;
}
