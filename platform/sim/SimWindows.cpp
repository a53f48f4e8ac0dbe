// Simulated windows, system menus, the foreground, messages, keyboard state and system settings.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/Windows.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindowsInternal.h"

namespace {

using platform::BOOL;
using platform::DWORD;
using platform::HMENU;
using platform::HWND;
using platform::UINT;

constexpr DWORD kInvalidWindowHandle = 1400;  // ERROR_INVALID_WINDOW_HANDLE
constexpr DWORD kInvalidMenuHandle = 1401;    // ERROR_INVALID_MENU_HANDLE
constexpr HMENU kMenuTag = 0x40000000;        // system menu handle = window handle | tag

// All window state lives here; sim::detail::GetWorld hands it to the other simulation files,
// including the engine, which reads the version and the modal-loop count from it.
sim::detail::World world;

// Replacing the world also empties the message queue, so engine tasks and posted messages pending
// at a reset are dropped; these three strings are the only resources present afterwards.
void ResetWindows() {
  world = sim::detail::World{};
  world.strings[1001] = "About Us";
  world.strings[1002] = "Notepad cannot be launched.";
  world.strings[1003] = "Calculator cannot be launched.";
}
sim::ResetHook hook(&ResetWindows);

// Built on a window's first GetSystemMenu call; the separator has id 0 and no text.
std::vector<sim::MenuItem> StandardSystemMenu() {
  return {{platform::MF_STRING, platform::SC_RESTORE, "&Restore"},
          {platform::MF_STRING, platform::SC_MOVE, "&Move"},
          {platform::MF_STRING, platform::SC_SIZE, "&Size"},
          {platform::MF_STRING, platform::SC_MINIMIZE, "Mi&nimize"},
          {platform::MF_STRING, platform::SC_MAXIMIZE, "Ma&ximize"},
          {platform::MF_SEPARATOR, 0, ""},
          {platform::MF_STRING, platform::SC_CLOSE, "&Close\tAlt+F4"}};
}

std::string Hex(std::uintptr_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%lx", static_cast<unsigned long>(value));
  return buffer;
}

// Sets the last error only on failure; success leaves the previous value in place.
sim::detail::WindowEntry* LiveOrError(HWND window) {
  auto* entry = sim::detail::FindLive(window);
  if (!entry) platform::SetLastError(kInvalidWindowHandle);
  return entry;
}

// A system menu handle is its window's handle with the tag bit set; it is valid only while that
// window is live and still has a system menu, so GetSystemMenu with revert invalidates it.
sim::detail::WindowEntry* MenuOwner(HMENU menu) {
  if ((menu & kMenuTag) == 0) return nullptr;
  auto* entry = sim::detail::FindLive(menu & ~kMenuTag);
  return entry && entry->record.hasSystemMenu ? entry : nullptr;
}

// Our own process holding the foreground allows the change outright; otherwise the rule decides,
// and AttachedOrUnlocked accepts any thread attachment at all, not one tied to the current
// foreground.
bool ForegroundAllowed() {
  const auto* current = sim::detail::FindLive(world.foreground);
  if (current && current->record.processId == sim::kProcessId) return true;
  switch (world.rule) {
    case sim::ForegroundRule::Always: return true;
    case sim::ForegroundRule::AttachedOrUnlocked:
      return !world.attachments.empty() || world.lockTimeout == 0;
    case sim::ForegroundRule::Unlocked: return world.lockTimeout == 0;
    case sim::ForegroundRule::Never: return false;
  }
  return false;
}

}  // namespace

namespace sim::detail {

World& GetWorld() { return world; }

// Handles are kFirstHandle plus the index into world.windows; destroyed windows keep their
// entries, so a handle is not reused before a reset and Find still returns them.
WindowEntry* Find(HWND handle) {
  if (handle < kFirstHandle || handle - kFirstHandle >= world.windows.size()) return nullptr;
  return &world.windows[handle - kFirstHandle];
}

// Same lookup, but nullptr for destroyed windows; the Windows functions below go through this.
WindowEntry* FindLive(HWND handle) {
  auto* entry = Find(handle);
  return entry && !entry->record.destroyed ? entry : nullptr;
}

// The handle is assigned here, overwriting any handle in the given record.
HWND NewWindow(const WindowRecord& record) {
  const HWND handle = kFirstHandle + world.windows.size();
  WindowEntry entry;
  entry.record = record;
  entry.record.handle = handle;
  world.windows.push_back(entry);
  return handle;
}

void Log(const std::string& entry) { world.callLog.push_back(entry); }

// Engine tasks share the FIFO queue with posted messages, so the two interleave in call order.
void PostEngineTask(std::function<void()> task) { world.queue.push_back({{}, std::move(task)}); }

// Counts only while DeliverPostedMessages is inside an engine task.
void NoteModalLoop() {
  if (world.engineHandlerDepth > 0) ++world.modalLoopsInEngineHandlers;
}

}  // namespace sim::detail

namespace sim {

std::vector<WindowRecord> Windows() {
  std::vector<WindowRecord> out;
  for (const auto& entry : world.windows) out.push_back(entry.record);
  return out;
}

WindowRecord Window(HWND handle) {
  const auto* entry = detail::Find(handle);
  // Unlike the Windows functions, an unknown handle throws; destroyed windows are still returned.
  if (!entry) throw std::out_of_range("no simulated window " + Hex(handle));
  return entry->record;
}

// Forms are recognised by class name only, destroyed ones included.
std::vector<WindowRecord> Forms() {
  std::vector<WindowRecord> out;
  for (const auto& entry : world.windows)
    if (entry.record.className == "TForm") out.push_back(entry.record);
  return out;
}

// Direct children only; form 0 matches nothing, so windows without a parent are never listed.
std::vector<WindowRecord> Controls(HWND form) {
  std::vector<WindowRecord> out;
  for (const auto& entry : world.windows)
    if (entry.record.parent == form && form != 0) out.push_back(entry.record);
  return out;
}

// Passing a process id other than sim::kProcessId makes posted messages to this window recorded
// but never dispatched, and sends to it return 0.
HWND AddWindow(const std::string& className, const std::u16string& caption, DWORD processId,
               DWORD threadId) {
  WindowRecord record;
  record.className = className;
  record.caption = caption;
  record.processId = processId;
  record.threadId = threadId;
  record.visible = true;
  return detail::NewWindow(record);
}

void SetIconic(HWND window, bool iconic) {
  if (auto* entry = detail::FindLive(window)) entry->record.iconic = iconic;
}

// Clears the foreground when it was this window; the entry stays, so the handle is not reused
// before a reset.
void DestroyWindow(HWND window) {
  if (auto* entry = detail::FindLive(window)) {
    entry->record.destroyed = true;
    entry->record.visible = false;
    if (world.foreground == window) world.foreground = 0;
  }
}

std::vector<std::string> CallLog() { return world.callLog; }
void ClearCallLog() { world.callLog.clear(); }

// Sets the foreground without checks or activation, unlike SetForegroundWindow.
void SetForeground(HWND window) { world.foreground = window; }
HWND Foreground() { return world.foreground; }
void SetForegroundRule(ForegroundRule rule) { world.rule = rule; }
void FailAttachThreadInput(bool fail) { world.failAttach = fail; }
std::vector<std::pair<DWORD, DWORD>> Attachments() { return world.attachments; }
void SetForegroundLockTimeout(DWORD milliseconds) { world.lockTimeout = milliseconds; }
DWORD ForegroundLockTimeout() { return world.lockTimeout; }

void SetScreenSize(int width, int height) {
  world.screenWidth = width;
  world.screenHeight = height;
}
void SetWorkArea(const platform::RECT& area) { world.workArea = area; }
void FailWorkArea(bool fail) { world.failWorkArea = fail; }
void SetVersion(DWORD platformId, DWORD major, DWORD minor) {
  world.version.dwPlatformId = platformId;
  world.version.dwMajorVersion = major;
  world.version.dwMinorVersion = minor;
}
void FailVersion(bool fail) { world.failVersion = fail; }
void SetResourceString(UINT id, const std::string& text) { world.strings[id] = text; }

// Removing first keeps each key at most once, so pressing twice and releasing once leaves it up.
void SetKeyDown(int virtualKey, bool down) {
  auto& keys = world.keysDown;
  keys.erase(std::remove(keys.begin(), keys.end(), virtualKey), keys.end());
  if (down) keys.push_back(virtualKey);
}

std::vector<PostedMessage> PostedMessages() { return world.posted; }
std::vector<PostedMessage> SentMessages() { return world.sent; }

// Runs until the queue is empty, including anything queued by the tasks and handlers it runs.
// Engine tasks raise engineHandlerDepth for their duration, and the Leave guard lowers it even
// when a task throws. Messages to windows destroyed since posting are dropped and not counted.
int DeliverPostedMessages() {
  int delivered = 0;
  while (!world.queue.empty()) {
    // The item is moved out and popped before it runs, so a task that queues more work or delivers
    // again cannot disturb it.
    auto queued = std::move(world.queue.front());
    world.queue.pop_front();
    if (queued.task) {
      ++world.engineHandlerDepth;
      struct Leave {
        ~Leave() { --world.engineHandlerDepth; }
      } leave;
      queued.task();
      ++delivered;
      continue;
    }
    const PostedMessage& message = queued.message;
    if (detail::FindLive(message.window)) {
      detail::Dispatch(message.window, message.message, message.wParam, message.lParam);
      ++delivered;
    }
  }
  return delivered;
}

}  // namespace sim

namespace platform {

// Only the key-down high bit is reported: 0x8000 for a held key, otherwise 0, never a toggle bit.
short GetKeyState(int virtualKey) {
  const auto& keys = world.keysDown;
  return std::find(keys.begin(), keys.end(), virtualKey) != keys.end() ? static_cast<short>(0x8000)
                                                                         : 0;
}

BOOL IsIconic(HWND window) {
  const auto* entry = sim::detail::FindLive(window);
  return entry && entry->record.iconic;
}

BOOL IsWindowVisible(HWND window) {
  const auto* entry = sim::detail::FindLive(window);
  return entry && entry->record.visible;
}

// Every call is logged, even for a bad handle. Returns whether the window was visible before.
// SW_MINIMIZE leaves the window visible but iconic; SW_HIDE and unlisted commands leave iconic as
// it was.
BOOL ShowWindow(HWND window, int command) {
  sim::detail::Log("ShowWindow(" + std::to_string(window) + ", " + std::to_string(command) + ")");
  auto* entry = LiveOrError(window);
  if (!entry) return false;
  const bool wasVisible = entry->record.visible;
  switch (command) {
    case SW_HIDE: entry->record.visible = false; break;
    case SW_MINIMIZE: entry->record.visible = true; entry->record.iconic = true; break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: entry->record.visible = true; entry->record.iconic = false; break;
    default: entry->record.visible = true; break;
  }
  return wasVisible;
}

// A foreground handle that is not live reads as 0, for example one set with sim::SetForeground.
HWND GetForegroundWindow() {
  return sim::detail::FindLive(world.foreground) ? world.foreground : 0;
}

// Logged before the checks, so refused calls appear in the call log too. An invalid handle sets
// the last error; a refusal by the foreground rule does not.
BOOL SetForegroundWindow(HWND window) {
  sim::detail::Log("SetForegroundWindow(" + std::to_string(window) + ")");
  if (!LiveOrError(window)) return false;
  if (!ForegroundAllowed()) return false;
  sim::detail::Activate(window);
  return true;
}

// Changes nothing besides the log; only the handle check decides the result.
BOOL BringWindowToTop(HWND window) {
  sim::detail::Log("BringWindowToTop(" + std::to_string(window) + ")");
  return LiveOrError(window) != nullptr;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  const auto* entry = LiveOrError(window);
  if (!entry) return 0;
  if (processId) *processId = entry->record.processId;
  return entry->record.threadId;
}

// Fails with ERROR_INVALID_PARAMETER for zero or equal thread ids, or while
// sim::FailAttachThreadInput is set. Pairs are directional: attaching (1, 2) twice stores it once,
// and detaching (2, 1) afterwards fails because only (1, 2) is stored.
BOOL AttachThreadInput(DWORD attachThread, DWORD attachToThread, BOOL attach) {
  sim::detail::Log("AttachThreadInput(" + std::to_string(attachThread) + ", " +
                   std::to_string(attachToThread) + ", " + std::to_string(attach) + ")");
  if (world.failAttach || attachThread == 0 || attachToThread == 0 ||
      attachThread == attachToThread) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  auto& pairs = world.attachments;
  const auto pair = std::make_pair(attachThread, attachToThread);
  const auto it = std::find(pairs.begin(), pairs.end(), pair);
  if (attach) {
    if (it == pairs.end()) pairs.push_back(pair);
    return true;
  }
  if (it == pairs.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  pairs.erase(it);
  return true;
}

DWORD GetCurrentThreadId() { return sim::kUiThreadId; }

// Top-level windows (no parent) in creation order.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  // Handles are collected first, so windows the callback creates are not visited, and each is
  // rechecked so one destroyed by an earlier callback is skipped.
  std::vector<HWND> windows;
  for (const auto& entry : world.windows)
    if (!entry.record.destroyed && entry.record.parent == 0) windows.push_back(entry.record.handle);
  for (HWND window : windows) {
    if (!sim::detail::FindLive(window)) continue;
    // Returns false as soon as the callback stops the enumeration.
    if (!callback(window, lParam)) return false;
  }
  return true;
}

// Copies at most maxCount - 1 characters and terminates: TWebView with maxCount 5 gives TWeb and
// returns 4.
int GetClassNameA(HWND window, char* buffer, int maxCount) {
  const auto* entry = LiveOrError(window);
  if (!entry || maxCount <= 0 || !buffer) return 0;
  const std::string& name = entry->record.className;
  const std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(maxCount - 1));
  name.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Every post to a live window is recorded, but only those to this process's windows are queued for
// dispatch; liveness is checked again at delivery.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveOrError(window)) return false;
  const sim::PostedMessage posted{window, message, wParam, lParam};
  world.posted.push_back(posted);
  if (sim::detail::Find(window)->record.processId == sim::kProcessId)
    world.queue.push_back({posted, nullptr});
  return true;
}

// Sends to this process's windows are dispatched at once, bypassing the queue, so the handler runs
// inside this call.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveOrError(window)) return 0;
  world.sent.push_back({window, message, wParam, lParam});
  if (sim::detail::Find(window)->record.processId != sim::kProcessId) return 0;
  return sim::detail::Dispatch(window, message, wParam, lParam);
}

// revert drops the menu and returns 0, invalidating earlier handles. Otherwise the standard menu
// is built only the first time, so InsertMenuA changes persist across calls.
HMENU GetSystemMenu(HWND window, BOOL revert) {
  auto* entry = LiveOrError(window);
  if (!entry) return 0;
  if (revert) {
    entry->record.systemMenu.clear();
    entry->record.hasSystemMenu = false;
    return 0;
  }
  if (!entry->record.hasSystemMenu) {
    entry->record.systemMenu = StandardSystemMenu();
    entry->record.hasSystemMenu = true;
  }
  return window | kMenuTag;
}

int GetMenuItemCount(HMENU menu) {
  const auto* owner = MenuOwner(menu);
  if (!owner) {
    SetLastError(kInvalidMenuHandle);
    return -1;
  }
  return static_cast<int>(owner->record.systemMenu.size());
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, std::uintptr_t idNewItem,
                 const char* newItem) {
  // Logged before the handle check, so failed inserts are logged too.
  sim::detail::Log("InsertMenuA(" + std::to_string(position) + ", " + Hex(flags) + ", " +
                   std::to_string(idNewItem) + ")");
  auto* owner = MenuOwner(menu);
  if (!owner) {
    SetLastError(kInvalidMenuHandle);
    return false;
  }
  auto& items = owner->record.systemMenu;
  // MF_BYPOSITION is stripped from the stored flags; a separator gets id 0 and no text, and a null
  // string gives empty text.
  sim::MenuItem item{flags & ~MF_BYPOSITION, (flags & MF_SEPARATOR) ? 0 : idNewItem,
                     (flags & MF_SEPARATOR) || !newItem ? std::string() : std::string(newItem)};
  std::size_t at = items.size();
  // By position, the index is clamped: 99 on a seven-item menu appends at 7. By command, the new
  // item goes before the item whose id equals position, and a missing id fails with
  // kInvalidMenuHandle.
  if (flags & MF_BYPOSITION) {
    at = std::min<std::size_t>(position, items.size());
  } else {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const sim::MenuItem& i) { return i.id == position; });
    if (it == items.end()) {
      SetLastError(kInvalidMenuHandle);
      return false;
    }
    at = static_cast<std::size_t>(it - items.begin());
  }
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
  return true;
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) {
  sim::detail::Log("SystemParametersInfoA(" + Hex(action) + ", " + std::to_string(param) + ", " +
                   std::to_string(reinterpret_cast<std::uintptr_t>(pvParam)) + ", " +
                   std::to_string(winIni) + ")");
  switch (action) {
    case SPI_GETWORKAREA:
      if (world.failWorkArea || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      *static_cast<RECT*>(pvParam) = world.workArea;
      return true;
    case SPI_GETFOREGROUNDLOCKTIMEOUT:
      if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      *static_cast<DWORD*>(pvParam) = world.lockTimeout;
      return true;
    case SPI_SETFOREGROUNDLOCKTIMEOUT:
      // The set action takes the timeout as the pointer value itself, not through it, so passing 0
      // satisfies the Unlocked rules in ForegroundAllowed.
      world.lockTimeout = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pvParam));
      return true;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
}

// Only the screen size is known; every other index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return world.screenWidth;
    case SM_CYSCREEN: return world.screenHeight;
    default: return 0;
  }
}

// Copies the whole version set by sim::SetVersion.
BOOL GetVersionExA(VersionInfo& info) {
  if (world.failVersion) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  info = world.version;
  return true;
}

// An unknown id gives an empty string rather than failing.
std::string LoadStringA(UINT id) {
  const auto it = world.strings.find(id);
  return it == world.strings.end() ? std::string() : it->second;
}

}  // namespace platform
