// Support for the user-interface tests under Wine: message boxes seen and answered from a helper
// thread, message pumping, and a watchdog that ends a modal run that a test failed to end.
#pragma once
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

// Resource string of the test program (tests/fixtures/ui-strings).
constexpr UINT kTestStringId = 64001;
constexpr char kTestString[] = "Test string 64001";

struct SeenDialog {
  std::string caption;
  std::string text;     // the texts of its static controls, joined by "\n"
  bool hasOk = false;
  bool hasCancel = false;
  HWND owner = nullptr;
};

// Watches the given thread for dialog boxes (class "#32770"), records each and presses its
// OK button (or Cancel when it has no OK button).
class DialogWatcher {
public:
  explicit DialogWatcher(DWORD thread = ::GetCurrentThreadId());
  ~DialogWatcher();
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;
  std::vector<SeenDialog> Seen() const;

private:
  void Run();
  DWORD thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenDialog> seen_;
  std::vector<HWND> answered_;
  std::thread worker_;
};

// Processes the thread's messages (platform::ProcessMessages) for about this long.
void PumpFor(std::chrono::milliseconds duration);

// Posts WM_CLOSE to a window after a delay unless disarmed first; Fired() tells whether it had to.
class Watchdog {
public:
  Watchdog(HWND window, std::chrono::milliseconds delay);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool Fired() const { return fired_; }

private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> fired_{false};
  std::thread worker_;
};

// Windows of class "#32770" that belong to the thread and are visible now.
std::vector<HWND> VisibleDialogs(DWORD thread);

}  // namespace uitest
