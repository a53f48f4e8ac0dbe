// Control of the simulated windows, forms, message boxes, timers, keyboard and system settings.
//
// Fresh state after sim::Reset(): no windows; screen 1024 x 768, work area 0,0,1024,738;
// Windows XP (NT 5.1); foreground window none; foreground switching always allowed; lock time-out
// 200000 ms; no key down; every message box answered with IDOK; no modal steps.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/Ui.h"
#include "platform/Windows.h"

namespace sim {

// The simulated process and its user-interface thread.
constexpr platform::DWORD kProcessId = 4242;
constexpr platform::DWORD kUiThreadId = 4243;

// --- Windows --------------------------------------------------------------------------------
struct MenuItem {
  platform::UINT flags = 0;
  std::uintptr_t id = 0;
  std::string text;  // empty for a separator
};

struct WindowRecord {
  platform::HWND handle = 0;
  std::string className;
  std::u16string caption;
  platform::HWND parent = 0;  // controls: their form; forms: 0
  platform::HWND owner = 0;   // forms: the application window
  platform::DWORD processId = kProcessId;
  platform::DWORD threadId = kUiThreadId;
  platform::RECT bounds;  // forms: screen; controls: relative to the parent's client area
  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  bool destroyed = false;
  // The system menu; a new window's is Restore, Move, Size, Minimize, Maximize, a separator and
  // Close, made on the first GetSystemMenu.
  std::vector<MenuItem> systemMenu;
  bool hasSystemMenu = false;
};

// Controls are recorded with their kind as class name ("TEdit", "TLabel", "TPanel", "TButton",
// "TImage", "TShockwaveFlash") and their text as caption (a player control's: its Movie).
// Every window made since the reset, in creation order (destroyed ones stay, marked).
std::vector<WindowRecord> Windows();
// The record of one window; throws std::out_of_range for an unknown handle.
WindowRecord Window(platform::HWND handle);
// The forms (class "TForm") made since the reset, in creation order.
std::vector<WindowRecord> Forms();
// The controls of a form, in creation order.
std::vector<WindowRecord> Controls(platform::HWND form);
// A window of another program (or thread), e.g. a companion program's main window.
platform::HWND AddWindow(const std::string& className, const std::u16string& caption,
                         platform::DWORD processId, platform::DWORD threadId);
void SetIconic(platform::HWND window, bool iconic);
void DestroyWindow(platform::HWND window);

// Calls that change windows or the foreground, in order, e.g. "ShowWindow(3, 9)",
// "BringWindowToTop(3)", "SetForegroundWindow(3)", "AttachThreadInput(4243, 77, 1)",
// "SystemParametersInfoA(0x2001, 0, 0, 2)" (the value as the pointer, in decimal),
// "ApplicationRestore", "ApplicationBringToFront".
std::vector<std::string> CallLog();
void ClearCallLog();

// --- Foreground -----------------------------------------------------------------------------
void SetForeground(platform::HWND window);
platform::HWND Foreground();

// When SetForegroundWindow succeeds.
enum class ForegroundRule {
  Always,               // every call succeeds
  AttachedOrUnlocked,   // while a thread input is attached to the foreground thread, or lock time-out is 0
  Unlocked,             // only while the lock time-out is 0
  Never,                // every call fails
};
void SetForegroundRule(ForegroundRule rule);
// AttachThreadInput fails (FALSE) when set.
void FailAttachThreadInput(bool fail);
// Attachments now in force: pairs (attach, attachTo).
std::vector<std::pair<platform::DWORD, platform::DWORD>> Attachments();
void SetForegroundLockTimeout(platform::DWORD milliseconds);
platform::DWORD ForegroundLockTimeout();

// --- System settings ------------------------------------------------------------------------
void SetScreenSize(int width, int height);
void SetWorkArea(const platform::RECT& area);
// SPI_GETWORKAREA fails (FALSE, rectangle untouched) when set.
void FailWorkArea(bool fail);
void SetVersion(platform::DWORD platformId, platform::DWORD major, platform::DWORD minor);
// GetVersionExA fails when set.
void FailVersion(bool fail);
// LoadStringA: ids that the string table holds (by default the program's: 1001 "About Us",
// 1002 "Notepad cannot be launched.", 1003 "Calculator cannot be launched.").
void SetResourceString(platform::UINT id, const std::string& text);

// --- Keyboard -------------------------------------------------------------------------------
void SetKeyDown(int virtualKey, bool down);
// Delivers a keyboard message to a form or one of its controls as the message loop would:
// the form's WantChildKey first; then Enter and Esc (WM_KEYDOWN) click the form's default and
// cancel buttons. Returns what WantChildKey returned.
bool DeliverKey(platform::HWND target, platform::UINT message, platform::WPARAM virtualKey,
                platform::LPARAM lParam = 0);

// --- Messages -------------------------------------------------------------------------------
struct PostedMessage {
  platform::HWND window = 0;
  platform::UINT message = 0;
  platform::WPARAM wParam = 0;
  platform::LPARAM lParam = 0;
};
// Every PostMessageA since the reset (also those already delivered).
std::vector<PostedMessage> PostedMessages();
// Every SendMessageA since the reset.
std::vector<PostedMessage> SentMessages();
// Delivers the posted messages still waiting for this process's windows (ProcessMessages and the
// modal run do this too). Returns how many were delivered.
int DeliverPostedMessages();

// --- Message boxes --------------------------------------------------------------------------
struct MessageBoxRecord {
  platform::HWND owner = 0;
  std::string caption;
  std::string text;
  platform::UINT type = 0;
};
std::vector<MessageBoxRecord> MessageBoxes();
// Runs while a message box is open (in place of the user); its result is the answer.
// Without one every box is answered with IDOK.
void OnMessageBox(std::function<int(const MessageBoxRecord&)> answer);

// --- Modal run ------------------------------------------------------------------------------
// Steps that a modal run performs, one per turn of its loop, in order, with the form that runs
// modally; posted messages are delivered between steps. The run ends when its form is closed;
// a run that has no step left closes its form (mrCancel). Nested modal runs take the next steps.
void AddModalStep(std::function<void(platform::TForm& form)> step);
// Modal runs begun since the reset.
int ModalRuns();

// --- Timers ---------------------------------------------------------------------------------
struct TimerRecord {
  platform::HWND owner = 0;
  platform::UINT interval = 0;
  bool enabled = false;
};
// The live timers, in creation order.
std::vector<TimerRecord> Timers();
// Ticks every enabled timer of the form once (as the message loop would); returns how many ticked.
int FireTimers(platform::HWND owner);

}  // namespace sim
