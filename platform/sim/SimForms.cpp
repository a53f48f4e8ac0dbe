// Simulated forms, controls, timers, message boxes, the application object and the modal run.
#include <algorithm>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimText.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindowsInternal.h"

namespace {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;
using sim::detail::GetWorld;

// Frame of a simulated form: outer size minus client size.
constexpr int kFrameWidth = 8;
// A design with ClientWidth 300 and ClientHeight 200 gives an outer size of 308 by 234.
constexpr int kFrameHeight = 34;

// Run at the start of each ProcessMessages, before posted messages are delivered; cleared with the
// call count on reset.
std::function<void()> onProcessMessages;
int processMessagesCalls = 0;
void ResetApplication() {
  onProcessMessages = nullptr;
  processMessagesCalls = 0;
}
sim::ResetHook hook(&ResetApplication);

// Unlike a plain lookup, this throws when the handle is not in the table.
sim::detail::WindowEntry& Entry(HWND handle) {
  auto* entry = sim::detail::Find(handle);
  if (!entry) throw std::logic_error("simulated window missing");
  return *entry;
}

// The range is inclusive at both ends.
bool IsKeyMessage(UINT message) {
  return message >= platform::WM_KEYFIRST && message <= platform::kKeyMessageLast;
}

// The keyboard hook of the form that the window belongs to; true when the message is swallowed.
bool RunKeyHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Gives false without running anything when the window is not live, has no form, or its form is
  // not Live. If the handler does not complete, swallowed stays false.
  auto* entry = sim::detail::FindLive(window);
  if (!entry || !entry->form || !entry->form->Live()) return false;
  bool swallowed = false;
  platform::TForm* form = entry->form;
  platform::RunHandler([&] { swallowed = form->WantChildKey(window, message, wParam, lParam); });
  return swallowed;
}

// Only a form's own window counts; a control window gives null even though its entry names the
// form.
platform::TForm* LiveForm(HWND window) {
  auto* entry = sim::detail::FindLive(window);
  return entry && entry->form && !entry->control ? entry->form : nullptr;
}

}  // namespace

// The foreground changes before FormDeactivate runs, so the handler already sees the new window.
// Only the previous window gets a handler, and only if it is a live form window.
void sim::detail::Activate(HWND window) {
  auto& world = GetWorld();
  const HWND previous = world.foreground;
  if (previous == window) return;
  world.foreground = window;
  if (auto* form = LiveForm(previous); form && form->Live())
    platform::RunHandler([form] { form->FormDeactivate(); });
}

namespace {

using sim::detail::Activate;

// The owner for message boxes is the innermost modal form, else a foreground form, else the
// application window, which is created on demand.
HWND ActiveOwner() {
  auto& world = GetWorld();
  if (!world.modalStack.empty()) return world.modalStack.back()->Handle();
  if (LiveForm(world.foreground)) return world.foreground;
  return platform::ApplicationHandle();
}

}  // namespace

namespace sim::detail {

// Key messages go to the form's key hook first, even when sent to a control window. Apart from
// that, control windows get no handling. A form's HandleMessage can claim a message and supply its
// result.
LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* entry = FindLive(window);
  if (!entry || !entry->form) return 0;
  if (IsKeyMessage(message) && RunKeyHook(window, message, wParam, lParam)) return 0;
  if (entry->control) return 0;
  platform::TForm* form = entry->form;
  if (form->Live()) {
    LRESULT result = 0;
    bool handled = false;
    // Starts true and is cleared only when HandleMessage returns, so an interrupted handler also
    // skips the standard handling.
    bool failed = true;
    platform::RunHandler([&] {
      handled = form->HandleMessage(message, wParam, lParam, result);
      failed = false;
    });
    if (failed) return 0;
    if (handled) return result;
  }
  // The standard handling.
  if (message == platform::WM_CLOSE) {
    // Reached when the form is not Live or its handler declined: in a modal run this sets
    // mrCancel, otherwise it hides the form.
    form->Close();
  } else if (message == platform::WM_SYSCOMMAND) {
    // The low four bits are masked off, so 0xF061 is treated as SC_CLOSE.
    switch (wParam & 0xFFF0) {
      // Re-dispatched as WM_CLOSE so the form's own handler can claim it first.
      case platform::SC_CLOSE: Dispatch(window, platform::WM_CLOSE, 0, 0); break;
      // Minimising a form minimises the program (its application window).
      case platform::SC_MINIMIZE: Entry(platform::ApplicationHandle()).record.iconic = true; break;
      // Restoring clears only this form's flag, while minimising set the application window's.
      case platform::SC_RESTORE: Entry(window).record.iconic = false; break;
      default: break;
    }
  }
  return 0;
}

// Each box is recorded before it is answered; with no answer set, it gives IDOK.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  auto& world = GetWorld();
  NoteModalLoop();
  const MessageBoxRecord record{owner, caption, text, type};
  world.messageBoxes.push_back(record);
  if (!world.answer) return platform::IDOK;
  auto answer = world.answer;  // the callback may replace itself
  return answer(record);
}

}  // namespace sim::detail

namespace sim {

// Returns whether the hook swallowed the key, not whether a button was clicked. Any unswallowed
// WM_KEYDOWN on a live form goes to ClickDialogButton.
bool DeliverKey(HWND target, UINT message, WPARAM virtualKey, LPARAM lParam) {
  const bool swallowed = RunKeyHook(target, message, virtualKey, lParam);
  // What the hook leaves of Enter and Esc goes to the form's default and cancel buttons.
  auto* entry = detail::FindLive(target);
  if (!swallowed && message == platform::WM_KEYDOWN && entry && entry->form && entry->form->Live())
    platform::ClickDialogButton(*entry->form, virtualKey);
  return swallowed;
}

std::vector<MessageBoxRecord> MessageBoxes() { return GetWorld().messageBoxes; }
void OnMessageBox(std::function<int(const MessageBoxRecord&)> answer) {
  GetWorld().answer = std::move(answer);
}

// Steps form one queue shared by every modal run. Each loop turn of ShowModal takes one step.
void AddModalStep(std::function<void(platform::TForm&)> step) {
  GetWorld().modalSteps.push_back(std::move(step));
}
int ModalRuns() { return GetWorld().modalRuns; }

// Listed in creation order, with each owner given by its form's handle.
std::vector<TimerRecord> Timers() {
  std::vector<TimerRecord> out;
  for (const auto* timer : GetWorld().timers)
    out.push_back({timer->Owner().Handle(), timer->Interval(), timer->Enabled()});
  return out;
}

int FireTimers(HWND owner) {
  int ticked = 0;
  // If one tick frees a later timer, the check below skips that timer. Timers created during a
  // tick are not in this snapshot, so they do not fire in this call.
  const auto timers = GetWorld().timers;  // a tick may create or free timers
  for (auto* timer : timers) {
    const auto& live = GetWorld().timers;
    if (std::find(live.begin(), live.end(), timer) == live.end()) continue;
    if (timer->Owner().Handle() != owner || !timer->Enabled()) continue;
    timer->Tick();
    ++ticked;
  }
  return ticked;
}

void OnProcessMessages(std::function<void()> callback) { onProcessMessages = std::move(callback); }
int ProcessMessagesCalls() { return processMessagesCalls; }

}  // namespace sim

namespace platform {

// --- Application --------------------------------------------------------------------------------
void ProcessMessages() {
  // The order is: count, then the test's callback, then posted messages.
  ++processMessagesCalls;
  if (onProcessMessages) onProcessMessages();
  sim::DeliverPostedMessages();
}

// Without a set title, the module file name is stripped of folder and extension, e.g.
// "C:\apps\Game.exe" gives "Game". When there is no separator, npos + 1 is 0 and the whole name is
// kept.
std::string ApplicationTitle() {
  auto& world = GetWorld();
  if (world.titleSet) return world.title;
  std::string name = GetModuleFileNameA();
  name = name.substr(name.find_last_of("\\:/") + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Created on the first call, with the title decoded from ANSI as its caption; later calls return
// the same handle.
std::uintptr_t ApplicationHandle() {
  auto& world = GetWorld();
  if (world.application == 0) {
    sim::WindowRecord record;
    record.className = "TApplication";
    record.caption = sim::DecodeAnsi(ApplicationTitle());
    record.visible = true;
    world.application = sim::detail::NewWindow(record);
  }
  return world.application;
}

void SetApplicationTitle(const std::string& title) {
  auto& world = GetWorld();
  world.title = title;
  world.titleSet = true;
  // Calling ApplicationHandle also creates the window if none exists yet.
  Entry(ApplicationHandle()).record.caption = sim::DecodeAnsi(title);
}

void ApplicationRestore() {
  sim::detail::Log("ApplicationRestore");
  Entry(ApplicationHandle()).record.iconic = false;
}

// Only logged; it changes no window state.
void ApplicationBringToFront() { sim::detail::Log("ApplicationBringToFront"); }

// --- Message boxes ------------------------------------------------------------------------------
void ShowInformation(const std::string& text) {
  sim::detail::MessageBox(ActiveOwner(), text, "Information", MB_OK | MB_ICONINFORMATION);
}

void ShowMessage(const std::string& text) {
  sim::detail::MessageBox(ActiveOwner(), text, ApplicationTitle(), MB_OK);
}

void ReportException(const std::exception& error) {
  sim::detail::MessageBox(ActiveOwner(), error.what(), ApplicationTitle(), MB_OK | MB_ICONERROR);
}

// --- Forms --------------------------------------------------------------------------------------
struct TForm::State {
  TFormDesign design;
  // Screen centring happens only on the first Show.
  bool shownOnce = false;
  // The form's own visibility (Show, Hide, the modal run), whatever ShowWindow did to its window.
  bool visible = false;
  // While positive, Close ends the modal run with mrCancel instead of hiding the form.
  int modalDepth = 0;
};

// A positive client size adds the frame, e.g. ClientWidth 300 gives width 308; otherwise Width and
// Height are used as given. The window is owned by the application window.
TForm::TForm(const TFormDesign& design) : state_(std::make_unique<State>()) {
  state_->design = design;
  sim::WindowRecord record;
  record.className = "TForm";
  record.caption = design.Caption;
  record.owner = ApplicationHandle();
  const int width = design.ClientWidth > 0 ? design.ClientWidth + kFrameWidth : design.Width;
  const int height = design.ClientHeight > 0 ? design.ClientHeight + kFrameHeight : design.Height;
  record.bounds = {design.Left, design.Top, design.Left + width, design.Top + height};
  handle_ = sim::detail::NewWindow(record);
  Entry(handle_).form = this;
}

// Removes every occurrence of this form from the modal stack.
TForm::~TForm() {
  auto& stack = GetWorld().modalStack;
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  // The window table may have been reset under a form that outlived its test.
  if (auto* entry = sim::detail::Find(handle_)) entry->form = nullptr;
  sim::DestroyWindow(handle_);
}

std::u16string TForm::Caption() const { return Entry(handle_).record.caption; }
void TForm::SetCaption(const std::u16string& caption) { Entry(handle_).record.caption = caption; }

int TForm::Left() const { return Entry(handle_).record.bounds.left; }
int TForm::Top() const { return Entry(handle_).record.bounds.top; }
int TForm::Width() const {
  const auto& b = Entry(handle_).record.bounds;
  return b.right - b.left;
}
int TForm::Height() const {
  const auto& b = Entry(handle_).record.bounds;
  return b.bottom - b.top;
}

// Client-aligned controls are resized to the new client area.
void TForm::SetBounds(int left, int top, int width, int height) {
  Entry(handle_).record.bounds = {left, top, left + width, top + height};
  for (auto* control : controls_)
    if (control->Align() == TAlign::alClient) control->Realign();
}

// Clamped, so an outer width under 8 gives 0.
int TForm::ClientWidth() const { return std::max(0, Width() - kFrameWidth); }
int TForm::ClientHeight() const { return std::max(0, Height() - kFrameHeight); }
void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width + kFrameWidth, height + kFrameHeight);
}

bool TForm::Visible() const { return state_->visible; }

// Showing an already visible form only activates it and runs no FormShow.
void TForm::Show() {
  if (Visible()) {
    Activate(handle_);
    return;
  }
  // Set before FormShow so that the handler sees Visible() as true.
  state_->visible = true;
  // Centred with the size that FormShow leaves.
  if (live_) RunHandler([this] { FormShow(); });
  // Uses the size FormShow left: a screen 1024 wide and a form 308 wide give left 358.
  if (!state_->shownOnce && state_->design.Position == TPosition::poScreenCenter) {
    auto& world = GetWorld();
    SetBounds((world.screenWidth - Width()) / 2, (world.screenHeight - Height()) / 2, Width(),
              Height());
  }
  state_->shownOnce = true;
  Entry(handle_).record.visible = true;
  Activate(handle_);
}

// When the form held the foreground, it passes to the innermost other modal form, or to no window
// (0) if there is none.
void TForm::Hide() {
  if (!Visible()) return;
  state_->visible = false;
  Entry(handle_).record.visible = false;
  auto& world = GetWorld();
  if (world.foreground == handle_) {
    HWND next = 0;
    for (auto it = world.modalStack.rbegin(); it != world.modalStack.rend(); ++it)
      if (*it != this) {
        next = (*it)->Handle();
        break;
      }
    Activate(next);
  }
}

void TForm::Close() {
  if (state_->modalDepth > 0)
    modalResult_ = mrCancel;
  else
    Hide();
}

// Throws for a visible form. Other visible and enabled forms are disabled for the run, and the
// Restore object undoes this on every exit, including a throw from a step.
int TForm::ShowModal() {
  if (Visible()) throw std::runtime_error("Cannot make a visible window modal");
  sim::detail::NoteModalLoop();
  auto& world = GetWorld();
  ++world.modalRuns;
  modalResult_ = mrNone;
  // Other windows of the program take no input while the form runs.
  std::vector<HWND> disabled;
  for (auto& entry : world.windows) {
    auto& r = entry.record;
    // Only form windows are affected. A form that was already disabled is not recorded, so it
    // stays disabled afterwards.
    if (!r.destroyed && r.className == "TForm" && r.handle != handle_ && r.visible && r.enabled) {
      r.enabled = false;
      disabled.push_back(r.handle);
    }
  }
  world.modalStack.push_back(this);
  ++state_->modalDepth;
  struct Restore {
    TForm& form;
    std::vector<HWND>& disabled;
    ~Restore() {
      for (HWND h : disabled)
        if (auto* entry = sim::detail::FindLive(h)) entry->record.enabled = true;
      --form.state_->modalDepth;
      form.Hide();
      auto& stack = GetWorld().modalStack;
      const auto it = std::find(stack.rbegin(), stack.rend(), &form);
      // Converts the reverse iterator to the forward iterator of the same element, so only the
      // innermost entry for this form is removed.
      if (it != stack.rend()) stack.erase(std::next(it).base());
    }
  } restore{*this, disabled};

  Show();
  // Each turn delivers posted messages first. When no step is left, Close ends the run with
  // mrCancel, because modalDepth is positive.
  while (modalResult_ == mrNone) {
    sim::DeliverPostedMessages();
    if (modalResult_ != mrNone) break;
    if (world.modalSteps.empty()) {
      Close();
      break;
    }
    auto step = std::move(world.modalSteps.front());
    world.modalSteps.pop_front();
    RunHandler([&] { step(*this); });
  }
  // The result is read before Restore hides the form and pops the stack.
  return modalResult_;
}

// --- Controls -----------------------------------------------------------------------------------
TControl::TControl(TForm& parent, TAlign align) : parent_(parent), align_(align) {
  // The handle stays 0 until the derived constructor calls Attach.
  parent_.controls_.push_back(this);
}

TControl::~TControl() {
  auto& controls = parent_.controls_;
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
  // Skipped when the window table was reset under the control. The pointers are cleared first, so
  // the entry no longer refers to this control when its window is destroyed.
  if (auto* entry = sim::detail::Find(handle_)) {
    entry->control = nullptr;
    entry->form = nullptr;
    sim::DestroyWindow(handle_);
  }
}

// Binds the window to its form and control and makes the form's window its parent. Then it
// realigns, so a client-aligned control fills the form at once.
void TControl::Attach(HWND handle) {
  handle_ = handle;
  auto& entry = Entry(handle);
  entry.form = &parent_;
  entry.control = this;
  entry.record.parent = parent_.Handle();
  Realign();
}

// Only alClient controls move: they fill the client area at origin 0,0.
void TControl::Realign() {
  if (align_ == TAlign::alClient && handle_ != 0)
    SetBounds(0, 0, parent_.ClientWidth(), parent_.ClientHeight());
}

int TControl::Left() const { return Entry(handle_).record.bounds.left; }
int TControl::Top() const { return Entry(handle_).record.bounds.top; }
int TControl::Width() const {
  const auto& b = Entry(handle_).record.bounds;
  return b.right - b.left;
}
int TControl::Height() const {
  const auto& b = Entry(handle_).record.bounds;
  return b.bottom - b.top;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Entry(handle_).record.bounds = {left, top, left + width, top + height};
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  Realign();
}

// A control's visibility is just the window record's flag, unlike a form's, which is tracked apart
// from it.
bool TControl::Visible() const { return Entry(handle_).record.visible; }
void TControl::SetVisible(bool visible) { Entry(handle_).record.visible = visible; }

TEdit::TEdit(TForm& parent, int left, int top, int width, int height, const std::u16string& text)
    : TControl(parent) {
  sim::WindowRecord record;
  record.className = "TEdit";
  record.caption = text;
  record.bounds = {left, top, left + width, top + height};
  record.visible = true;
  Attach(sim::detail::NewWindow(record));
}

TEdit::~TEdit() = default;

std::u16string TEdit::Text() const { return Entry(Handle()).record.caption; }
void TEdit::SetText(const std::u16string& text) { Entry(Handle()).record.caption = text; }

// --- Timer --------------------------------------------------------------------------------------
TTimer::TTimer(TForm& owner, UINT interval, std::function<void()> onTimer)
    : owner_(owner), interval_(interval), onTimer_(std::move(onTimer)) {
  // Registered in creation order, which Timers and FireTimers follow.
  GetWorld().timers.push_back(this);
}

TTimer::~TTimer() {
  auto& timers = GetWorld().timers;
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TTimer::SetInterval(UINT interval) {
  interval_ = interval;
  Update();
}

// The flag only gates sim::FireTimers, because Update does nothing.
void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

// The simulated clock does not run: ticks come from sim::FireTimers.
void TTimer::Update() {}

}  // namespace platform
