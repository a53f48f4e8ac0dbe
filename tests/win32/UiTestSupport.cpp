/*
 * Lets the UI tests see and answer message boxes from a helper thread, pump messages for a set
 * time, and end a modal run that a test failed to end. DialogWatcher's worker polls the watched
 * thread every 20 ms for visible dialogs of class #32770. It records each one under mutex_ and
 * posts a click on OK, or on Cancel when there is no OK; Seen() copies the record under the same
 * lock. Watchdog's worker waits in 10 ms steps and posts WM_CLOSE unless stop_ is set first. Both
 * destructors set stop_ and join their worker.
 */
#include "UiTestSupport.h"

#include <algorithm>

#include "platform/Application.h"

namespace uitest {

namespace {

std::string ClassOf(HWND window) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

BOOL CALLBACK CollectDialogs(HWND window, LPARAM lParam) {
  if (ClassOf(window) == "#32770" && ::IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

// Class names compare without case, and empty texts are skipped, so the joined text has no blank
// lines.
BOOL CALLBACK CollectStatics(HWND window, LPARAM lParam) {
  const std::string text = TextOf(window);
  if (_stricmp(ClassOf(window).c_str(), "Static") == 0 && !text.empty()) {
    auto& out = *reinterpret_cast<std::string*>(lParam);
    if (!out.empty()) out += "\n";
    out += text;
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleDialogs(DWORD thread) {
  std::vector<HWND> dialogs;
  ::EnumThreadWindows(thread, &CollectDialogs, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

DialogWatcher::DialogWatcher(DWORD thread) : thread_(thread), worker_([this] { Run(); }) {}

DialogWatcher::~DialogWatcher() {
  stop_ = true;
  worker_.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void DialogWatcher::Run() {
  while (!stop_) {
    for (HWND dialog : VisibleDialogs(thread_)) {
      // A box that is still open after its click is skipped, so it is recorded only once.
      if (std::find(answered_.begin(), answered_.end(), dialog) != answered_.end()) continue;
      // Give the box a moment to finish building itself.
      ::Sleep(50);
      SeenDialog seen;
      seen.caption = TextOf(dialog);
      ::EnumChildWindows(dialog, &CollectStatics, reinterpret_cast<LPARAM>(&seen.text));
      const HWND ok = ::GetDlgItem(dialog, IDOK);
      const HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
      seen.hasOk = ok != nullptr;
      seen.hasCancel = cancel != nullptr;
      seen.owner = ::GetWindow(dialog, GW_OWNER);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
      }
      answered_.push_back(dialog);
      // The click is posted, not sent, so the worker never waits on the thread that owns the box.
      const int id = ok ? IDOK : IDCANCEL;
      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(ok ? ok : cancel));
    }
    // Forget the boxes that are gone: a later box may get the same handle.
    answered_.erase(std::remove_if(answered_.begin(), answered_.end(),
                                   [](HWND w) { return !::IsWindow(w); }),
                    answered_.end());
    ::Sleep(20);
  }
}

// Each pass handles all waiting messages before checking the clock, so the deadline can be overrun
// by up to one pass.
void PumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    platform::ProcessMessages();
    ::Sleep(5);
  }
}

Watchdog::Watchdog(HWND window, std::chrono::milliseconds delay)
    : worker_([this, window, delay] {
        const auto end = std::chrono::steady_clock::now() + delay;
        while (!stop_ && std::chrono::steady_clock::now() < end) ::Sleep(10);
        // fired_ is set before the post, so Fired() is already true by the time the close can
        // arrive.
        if (!stop_) {
          fired_ = true;
          ::PostMessageA(window, WM_CLOSE, 0, 0);
        }
      }) {}

Watchdog::~Watchdog() {
  stop_ = true;
  worker_.join();
}

}  // namespace uitest
