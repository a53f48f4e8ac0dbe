// Shared state of the simulated windows (used by the simulator's window, form and browser parts).
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/sim/SimUi.h"

namespace sim::detail {

struct WindowEntry {
  WindowRecord record;
  platform::TForm* form = nullptr;        // the form this window belongs to (its own or its control's)
  platform::TControl* control = nullptr;  // set for control windows
};

struct World {
  std::vector<WindowEntry> windows;  // handle = index + kFirstHandle
  platform::HWND application = 0;
  std::string title;
  bool titleSet = false;
  platform::HWND foreground = 0;
  ForegroundRule rule = ForegroundRule::Always;
  bool failAttach = false;
  std::vector<std::pair<platform::DWORD, platform::DWORD>> attachments;
  platform::DWORD lockTimeout = 200000;
  int screenWidth = 1024;
  int screenHeight = 768;
  platform::RECT workArea{0, 0, 1024, 738};
  bool failWorkArea = false;
  platform::VersionInfo version{5, 1, 2600, 2};
  bool failVersion = false;
  std::map<platform::UINT, std::string> strings;
  std::vector<int> keysDown;
  std::vector<std::string> callLog;
  std::vector<PostedMessage> posted;
  std::vector<PostedMessage> sent;
  // Posted messages and engine tasks, in the order they were queued.
  struct Queued {
    PostedMessage message;
    std::function<void()> task;  // set for an engine task (no window message)
  };
  std::deque<Queued> queue;
  // Engine handlers now running (a modal loop must never start inside one).
  int engineHandlerDepth = 0;
  int modalLoopsInEngineHandlers = 0;
  std::vector<MessageBoxRecord> messageBoxes;
  std::function<int(const MessageBoxRecord&)> answer;
  std::deque<std::function<void(platform::TForm&)>> modalSteps;
  int modalRuns = 0;
  std::vector<platform::TTimer*> timers;
  std::vector<platform::TForm*> modalStack;
};

constexpr platform::HWND kFirstHandle = 0x1000;

World& GetWorld();
// Null for an unknown handle.
WindowEntry* Find(platform::HWND handle);
// Null for an unknown or destroyed window.
WindowEntry* FindLive(platform::HWND handle);
platform::HWND NewWindow(const WindowRecord& record);
void Log(const std::string& entry);
// Delivers one message to a window of this process: the form's hooks, then the standard handling.
platform::LRESULT Dispatch(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam);
// Makes the window the foreground window; a form of this program that loses the activation hears
// FormDeactivate.
void Activate(platform::HWND window);
// Queues a task of an asynchronous engine behind the messages already posted; it runs as an
// engine handler when the message loop reaches it.
void PostEngineTask(std::function<void()> task);
// Called where a modal loop starts (message box, modal form, file dialog): counts the loops
// that start while an engine handler is on the stack.
void NoteModalLoop();
// Records and answers a message box.
int MessageBox(platform::HWND owner, const std::string& text, const std::string& caption,
               platform::UINT type);

}  // namespace sim::detail
