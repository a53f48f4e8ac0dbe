// Forms, the modal run, the keyboard and message hooks, the timer and the default error report,
// with real windows under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/Application.h"
#include "platform/Ui.h"

using namespace std::chrono_literals;

namespace {

::HWND W(platform::HWND h) { return reinterpret_cast<::HWND>(h); }

// The design sets only the outer bounds and leaves the border style alone. The design test expects
// that to give a sizeable window with minimise and maximise boxes.
platform::TFormDesign TestDesign() {
  platform::TFormDesign design;
  design.Caption = u"Test form";
  design.Left = 40;
  design.Top = 30;
  design.Width = 500;
  design.Height = 400;
  return design;
}

// A form that logs its events; each handler may be made to throw.
class EventForm : public platform::TForm {
public:
  // The form keeps a reference to log, so the vector must outlive the form. FormDestroy still
  // writes to it when the form is destroyed, as the tests do with reset().
  explicit EventForm(std::vector<std::string>& log, platform::TFormDesign design = TestDesign())
      : TForm(design), log_(log) {}

  void FormCreate() override { Event("create", throwOnCreate); }
  void FormShow() override { Event("show", throwOnShow); }
  void FormDestroy() override { Event("destroy", throwOnDestroy); }
  // Without onMessage, every message gets the standard handling (false). When onMessage returns
  // true, result becomes the reply, as SendMessageA returning 77 shows below.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return onMessage ? onMessage(message, wParam, lParam, result) : false;
  }
  // Records every key that reaches the hook, then answers true only when swallowKey is nonzero and
  // equals wParam. True keeps the key from the control, so a swallowKey of 0 lets all keys
  // through.
  bool WantChildKey(platform::HWND child, UINT message, WPARAM wParam, LPARAM lParam) override {
    keys.push_back({child, message, wParam});
    (void)lParam;
    return swallowKey != 0 && wParam == swallowKey;
  }

  bool throwOnCreate = false;
  bool throwOnShow = false;
  bool throwOnDestroy = false;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;
  struct Key {
    platform::HWND child;
    UINT message;
    WPARAM wParam;
  };
  std::vector<Key> keys;
  WPARAM swallowKey = 0;

private:
  // The name is logged before the throw, so the log shows that a handler ran even when it failed.
  void Event(const std::string& name, bool fail) {
    log_.push_back(name);
    if (fail) throw std::runtime_error(name + " failed");
  }
  std::vector<std::string>& log_;
};

// The launcher-like form: an edit box above the client area and a timer.
class KeyForm : public EventForm {
public:
  // The edit sits at left 30, top 39, 148 by 24; the timer has a 20 ms interval and starts
  // disabled. ticks is raised before onTick runs, so the first call of onTick sees ticks == 1.
  // ticks and onTick are declared after timer, so no tick may come before construction ends.
  explicit KeyForm(std::vector<std::string>& log)
      : EventForm(log), edtMock(*this, 30, 39, 148, 24, u"edtMock"),
        timer(*this, 20, [this] { ++ticks; if (onTick) onTick(); }) {}
  platform::TEdit edtMock;
  platform::TTimer timer;
  int ticks = 0;
  std::function<void()> onTick;
};

// Runs the form modally until its timer's first tick, which records look() in seen and closes it.
int ShowModalUntilFirstTick(KeyForm& form, bool& seen, const std::function<bool()>& look) {
  // The handle is taken up front because onTick posts to it from inside the run.
  const ::HWND window = W(form.Handle());
  // seen, look and form are captured by reference and live until ShowModal returns. WM_CLOSE is
  // posted rather than sent, so the modal loop handles the close after the tick returns. The timer
  // is disabled so that later ticks post nothing more.
  form.onTick = [&] {
    seen = look();
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    form.timer.SetEnabled(false);
  };
  // The timer is enabled just before the run, so the first tick comes from the modal loop itself.
  form.timer.SetEnabled(true);
  // If no tick ends the run within 15 s, the watchdog posts WM_CLOSE and ends it anyway; the check
  // below then fails the test.
  uitest::Watchdog watchdog(window, 15s);
  const int result = form.ShowModal();
  EXPECT_FALSE(watchdog.Fired());
  return result;
}

TEST(UiForm, CreationShowModalAndDestructionInOrder) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  const ::HWND window = W(form->Handle());
  ASSERT_TRUE(::IsWindow(window));
  // Creation runs FormCreate only; FormShow waits until the form is shown.
  EXPECT_EQ(log, std::vector<std::string>{"create"});
  EXPECT_FALSE(::IsWindowVisible(window)) << "creation does not show the form";
  // The form is owned by the application window, which is what lets minimising the program hide
  // it.
  EXPECT_EQ(::GetWindow(window, GW_OWNER), reinterpret_cast<::HWND>(platform::ApplicationHandle()));

  // The timer closes the form from inside the modal run.
  bool sawVisible = false;
  // A form closed by WM_CLOSE ends its modal run with mrCancel. The lambda reads visibility from
  // inside the run.
  EXPECT_EQ(ShowModalUntilFirstTick(*form, sawVisible, [&] { return ::IsWindowVisible(window) != 0; }),
            platform::mrCancel);
  EXPECT_TRUE(sawVisible);
  EXPECT_FALSE(::IsWindowVisible(window)) << "the run hides the form when it ends";
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show"}));

  // Destroying the form runs FormDestroy and destroys the window.
  form.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "destroy"}));
  EXPECT_FALSE(::IsWindow(window));
}

TEST(UiForm, DestructionRunsWhenTheFormWasNeverShown) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<EventForm>(log);
  const ::HWND window = W(form->Handle());
  // FormDestroy runs even though FormShow never did.
  form.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"create", "destroy"}));
  EXPECT_FALSE(::IsWindow(window));
}

TEST(UiForm, DesignGivesCaptionBoundsAndClientSize) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<EventForm>(log);
  EXPECT_EQ(form->Caption(), u"Test form");
  EXPECT_EQ(form->Left(), 40);
  EXPECT_EQ(form->Top(), 30);
  EXPECT_EQ(form->Width(), 500);
  EXPECT_EQ(form->Height(), 400);
  // SetBounds sets the outer rectangle, frame included, as GetWindowRect shows.
  form->SetBounds(10, 20, 300, 200);
  RECT r;
  ::GetWindowRect(W(form->Handle()), &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);

  platform::TFormDesign sized = TestDesign();
  // ClientWidth and ClientHeight size the client area, so the outer size depends on the frame.
  // bsSingle drops the thick frame, the two flags drop the boxes, and the system menu stays.
  sized.ClientWidth = 344;
  sized.ClientHeight = 168;
  sized.BorderStyle = platform::TBorderStyle::bsSingle;
  sized.MinimizeBox = false;
  sized.MaximizeBox = false;
  auto fixed = platform::CreateForm<EventForm>(log, sized);
  EXPECT_EQ(fixed->ClientWidth(), 344);
  EXPECT_EQ(fixed->ClientHeight(), 168);
  const LONG style = ::GetWindowLongA(W(fixed->Handle()), GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_NE(style & WS_SYSMENU, 0);
  fixed->SetClientSize(200, 100);
  EXPECT_EQ(fixed->ClientWidth(), 200);
  EXPECT_EQ(fixed->ClientHeight(), 100);

  // The first form's design set no border style, so it keeps the sizeable frame and both boxes.
  const LONG sizeable = ::GetWindowLongA(W(form->Handle()), GWL_STYLE);
  EXPECT_NE(sizeable & WS_THICKFRAME, 0);
  EXPECT_NE(sizeable & WS_MINIMIZEBOX, 0);
  EXPECT_NE(sizeable & WS_MAXIMIZEBOX, 0);
}

TEST(UiForm, CaptionKeepsTextOutsideTheAnsiCodePage) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<EventForm>(log);
  // The title mixes CJK, Latin and Cyrillic text with a character outside the Basic Multilingual
  // Plane, which takes a surrogate pair.
  const std::u16string title = u"Book \u4e2d\u6587 \u00e9\u0416 \U0001F600";
  form->SetCaption(title);
  // The window must be a Unicode window for GetWindowTextW to return the text unchanged. n counts
  // UTF-16 units, and wchar_t is 16 bits on Windows, so the buffer reads as char16_t.
  EXPECT_TRUE(::IsWindowUnicode(W(form->Handle())));
  wchar_t buffer[64] = {};
  const int n = ::GetWindowTextW(W(form->Handle()), buffer, 64);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer), n), title);
  EXPECT_EQ(form->Caption(), title);
}

TEST(UiForm, ShowingAVisibleFormModallyRaises) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<EventForm>(log);
  form->Show();
  EXPECT_TRUE(form->Visible());
  // A form that is already visible can't be run modally: ShowModal throws and the form stays
  // shown.
  EXPECT_THROW(form->ShowModal(), std::runtime_error);
  form->Close();  // a modeless form is hidden
  EXPECT_FALSE(form->Visible());
  // There is no destroy in the log, because Close on a modeless form hides it and keeps it.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show"}));
}

TEST(UiForm, AWindowRestoredBeforeTheFormIsShownStillRunsModally) {
  // Another program may restore the hidden window (the bring-to-front message) before the form is
  // shown: the form's own visibility decides, as in a form framework, not the window's.
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  const ::HWND window = W(form->Handle());
  ::ShowWindow(window, SW_RESTORE);
  EXPECT_TRUE(::IsWindowVisible(window));
  // SW_RESTORE shows the window but not the form, because Visible() keeps the form's own state.
  EXPECT_FALSE(form->Visible());
  bool ranVisible = false;
  // The check inside the run requires both the form state and the window to be visible, so the run
  // showed the form itself. FormShow still runs only once.
  EXPECT_EQ(ShowModalUntilFirstTick(*form, ranVisible, [&] { return form->Visible() && ::IsWindowVisible(window); }),
            platform::mrCancel);
  EXPECT_TRUE(ranVisible);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show"}));
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(::IsWindowVisible(window));
}

// While the modal form runs, the program's other windows are disabled; they are enabled again when
// the run ends.
TEST(UiForm, ModalRunDisablesTheProgramsOtherWindows) {
  std::vector<std::string> log;
  auto other = platform::CreateForm<EventForm>(log);
  other->Show();
  auto modal = platform::CreateForm<KeyForm>(log);
  bool otherEnabledInside = true;
  modal->onTick = [&] {
    otherEnabledInside = ::IsWindowEnabled(W(other->Handle())) != 0;
    // Calling Close from within the run ends it with mrCancel, the same as WM_CLOSE.
    modal->Close();
  };
  modal->timer.SetEnabled(true);
  uitest::Watchdog watchdog(W(modal->Handle()), 15s);
  EXPECT_EQ(modal->ShowModal(), platform::mrCancel);
  EXPECT_FALSE(otherEnabledInside);
  EXPECT_TRUE(::IsWindowEnabled(W(other->Handle())));
}

TEST(UiForm, MessageHookSeesMessagesAndStandardHandlingCloses) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  const ::HWND window = W(form->Handle());
  std::vector<std::pair<UINT, WPARAM>> hooked;
  form->onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    // The hook answers WM_USER + 108 and system command 1527 with 77. Other system commands are
    // recorded and passed on.
    if (message == WM_USER + 108 || (message == WM_SYSCOMMAND && wParam == 1527)) {
      hooked.push_back({message, wParam});
      result = 77;
      return true;
    }
    if (message == WM_SYSCOMMAND) hooked.push_back({message, wParam});
    return false;
  };
  EXPECT_EQ(::SendMessageA(window, WM_USER + 108, 0, 0), 77);
  EXPECT_EQ(::SendMessageA(window, WM_SYSCOMMAND, 1527, 0), 77);

  // A command the hook passes on gets the standard handling: SC_CLOSE ends the modal run.
  form->onTick = [&] {
    // The timer is stopped first so that no later tick sends a second close. SendMessageA handles
    // the command at once: the hook records SC_CLOSE and returns false, and the standard handling
    // closes the form.
    form->timer.SetEnabled(false);
    ::SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  };
  form->timer.SetEnabled(true);
  uitest::Watchdog watchdog(window, 15s);
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_FALSE(watchdog.Fired());
  const std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_USER + 108, 0}, {WM_SYSCOMMAND, 1527}, {WM_SYSCOMMAND, SC_CLOSE}};
  // Exactly these three calls reach the recording branches, in this order, so no other system
  // command arrives during the run.
  EXPECT_EQ(hooked, expected);
}

TEST(UiForm, KeyboardHookSeesKeysForTheFormAndItsControls) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  const ::HWND edit = W(form->edtMock.Handle());
  EXPECT_EQ(::GetParent(edit), W(form->Handle()));
  // A negative top is kept as is, which places the edit above the client area; the other bounds
  // stay as designed.
  form->edtMock.SetTop(-39);
  EXPECT_EQ(form->edtMock.Top(), -39);
  EXPECT_EQ(form->edtMock.Left(), 30);
  EXPECT_EQ(form->edtMock.Width(), 148);
  EXPECT_TRUE(form->edtMock.Visible());

  ::PostMessageA(edit, WM_KEYDOWN, 'A', 1);
  ::PostMessageA(edit, WM_KEYUP, 'A', 0xC0000001);
  ::PostMessageA(W(form->Handle()), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  ::PostMessageA(edit, WM_SYSKEYDOWN, 'F', 0x20000001);
  ::PostMessageA(edit, WM_MOUSEMOVE, 0, 0);
  // The posted messages reach the hook only when the loop processes them. The mouse move is not a
  // key and is not recorded.
  uitest::PumpFor(100ms);
  // The loop's TranslateMessage adds WM_CHAR and WM_SYSCHAR; they pass the hook as well.
  std::vector<UINT> chars;
  for (const auto& key : form->keys)
    if (key.message == WM_CHAR || key.message == WM_SYSCHAR) chars.push_back(key.message);
  EXPECT_EQ(chars, (std::vector<UINT>{WM_CHAR, WM_SYSCHAR}));
  form->keys.erase(std::remove_if(form->keys.begin(), form->keys.end(),
                                  [](const EventForm::Key& key) {
                                    return key.message == WM_CHAR || key.message == WM_SYSCHAR;
                                  }),
                   form->keys.end());
  // Once the characters are removed, the four key messages remain in posting order. child names
  // the window each key was posted to, including the form itself.
  ASSERT_EQ(form->keys.size(), 4u);
  EXPECT_EQ(form->keys[0].child, form->edtMock.Handle());
  EXPECT_EQ(form->keys[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(form->keys[0].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(form->keys[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(form->keys[2].child, form->Handle());
  EXPECT_EQ(form->keys[2].wParam, static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(form->keys[3].message, static_cast<UINT>(WM_SYSKEYDOWN));

  // Sent keys pass the hook too; a true result keeps the control from seeing the key.
  form->keys.clear();
  // The edit is cleared first so that its text shows exactly which characters it received.
  form->edtMock.SetText(u"");
  form->swallowKey = 'x';
  ::SendMessageW(edit, WM_CHAR, 'x', 1);
  ::SendMessageW(edit, WM_CHAR, 'y', 1);
  // SendMessageW bypasses the loop, yet both characters reach the hook. 'x' is swallowed, so only
  // 'y' lands in the edit.
  EXPECT_EQ(form->keys.size(), 2u);
  EXPECT_EQ(form->edtMock.Text(), u"y");
}

TEST(UiForm, TimerTicksOnlyWhileEnabled) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  // The timer is built disabled, with the 20 ms interval given in KeyForm.
  EXPECT_FALSE(form->timer.Enabled());
  EXPECT_EQ(form->timer.Interval(), 20u);
  // Ticks come only while the timer is enabled and messages are pumped. 300 ms at 20 ms allows
  // about 15 ticks, and the test needs only one.
  uitest::PumpFor(150ms);
  EXPECT_EQ(form->ticks, 0);
  form->timer.SetEnabled(true);
  uitest::PumpFor(300ms);
  EXPECT_GT(form->ticks, 0);
  form->timer.SetEnabled(false);
  const int ticks = form->ticks;
  uitest::PumpFor(150ms);
  EXPECT_EQ(form->ticks, ticks);
}

// --- The default error report ---------------------------------------------------------------
TEST(UiErrorReport, ErrorsFromHandlersAreShownAndTheProgramGoesOn) {
  // The title set here becomes the caption of each error box, as checked below.
  platform::SetApplicationTitle("Report title");
  // The watcher answers each box from its own thread; without it, the first report would wait for
  // a user.
  uitest::DialogWatcher watcher;
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  {
    std::vector<std::string> log2;
    struct Failing : EventForm {
      using EventForm::EventForm;
      // Failing throws from FormCreate and FormDestroy without logging. CreateForm still returns a
      // live window, and the destruction at the end of the scope reports its error instead of
      // passing it on.
      void FormCreate() override { throw std::runtime_error("creation failed"); }
      void FormDestroy() override { throw std::runtime_error("destruction failed"); }
    };
    auto bad = platform::CreateForm<Failing>(log2);
    EXPECT_TRUE(::IsWindow(W(bad->Handle()))) << "the form exists after its handler failed";
  }
  // The timer's handler fails, then closes the form on its next tick.
  form->throwOnShow = true;
  form->onTick = [&] {
    // ticks is already 1 on the first tick, so only that tick throws. The next tick stops the
    // timer and closes the form, hence ticks >= 2.
    if (form->ticks == 1) throw std::runtime_error("tick failed");
    form->timer.SetEnabled(false);
    form->Close();
  };
  form->timer.SetEnabled(true);
  uitest::Watchdog watchdog(W(form->Handle()), 20s);
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_GE(form->ticks, 2);

  const auto seen = watcher.Seen();
  std::vector<std::string> texts;
  // Every box has the application title as its caption and an OK button.
  for (const auto& box : seen) {
    texts.push_back(box.text);
    EXPECT_EQ(box.caption, "Report title");
    EXPECT_TRUE(box.hasOk);
  }
  // The tick may come while the box of the failed FormShow is open.
  std::sort(texts.begin(), texts.end());
  const std::vector<std::string> expected{"creation failed", "destruction failed", "show failed",
                                          "tick failed"};
  // After sorting, each of the four failures appears exactly once.
  EXPECT_EQ(texts, expected);
}

TEST(UiErrorReport, ErrorsFromTheMessageAndKeyHooksAreShown) {
  uitest::DialogWatcher watcher;
  std::vector<std::string> log;
  auto form = platform::CreateForm<KeyForm>(log);
  // A throwing handler is reported, and the SendMessageA call still returns, with 0.
  form->onMessage = [](UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
    if (message == WM_USER + 112) throw std::runtime_error("message failed");
    return false;
  };
  EXPECT_EQ(::SendMessageA(W(form->Handle()), WM_USER + 112, 1, 0), 0);
  // WantChildKey throws for every key; the exception is reported and the key still reaches the
  // edit.
  struct Throwing : KeyForm {
    using KeyForm::KeyForm;
    bool WantChildKey(platform::HWND, UINT, WPARAM, LPARAM) override {
      throw std::runtime_error("key failed");
    }
  };
  std::vector<std::string> log2;
  auto keyForm = platform::CreateForm<Throwing>(log2);
  keyForm->edtMock.SetText(u"");
  ::SendMessageW(W(keyForm->edtMock.Handle()), WM_CHAR, 'k', 1);
  EXPECT_EQ(keyForm->edtMock.Text(), u"k") << "the key goes on to the control";
  const auto seen = watcher.Seen();
  // The two boxes come in the order of the failures.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "message failed");
  EXPECT_EQ(seen[1].text, "key failed");
}

// --- Message boxes --------------------------------------------------------------------------
TEST(UiMessageBox, InformationAndPlainBoxes) {
  platform::SetApplicationTitle("Pagewick Vantro");
  uitest::DialogWatcher watcher;
  // ShowInformation uses the caption Information whatever the application title is, while
  // ShowMessage uses the application title. Each box has OK and no Cancel.
  platform::ShowInformation("There are some errors in C:\\Book\\pagewickvantro.html.");
  platform::ShowMessage("42");
  const auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Information");
  EXPECT_EQ(seen[0].text, "There are some errors in C:\\Book\\pagewickvantro.html.");
  EXPECT_TRUE(seen[0].hasOk);
  EXPECT_FALSE(seen[0].hasCancel);
  EXPECT_EQ(seen[1].caption, "Pagewick Vantro");
  EXPECT_EQ(seen[1].text, "42");
  EXPECT_TRUE(seen[1].hasOk);
  EXPECT_FALSE(seen[1].hasCancel);
}

// --- The application window -----------------------------------------------------------------
TEST(UiApplication, TitleIsTheAnsiTextOfTheApplicationWindow) {
  const ::HWND application = reinterpret_cast<::HWND>(platform::ApplicationHandle());
  ASSERT_TRUE(::IsWindow(application));
  EXPECT_EQ(application, reinterpret_cast<::HWND>(platform::ApplicationHandle()));
  // SetApplicationTitle takes bytes in the ANSI code page. The wide read shows them converted, and
  // ApplicationTitle returns the same bytes.
  platform::SetApplicationTitle("Caf\xe9 \x80 book");  // code page 1252: e acute, euro sign
  char ansi[64] = {};
  ::GetWindowTextA(application, ansi, sizeof ansi);
  EXPECT_STREQ(ansi, "Caf\xe9 \x80 book");
  wchar_t wide[64] = {};
  ::GetWindowTextW(application, wide, 64);
  EXPECT_EQ(std::wstring(wide), L"Caf\u00e9 \u20ac book");
  EXPECT_EQ(platform::ApplicationTitle(), "Caf\xe9 \x80 book");
  // The application window has no owner of its own; it is the owner of the forms.
  EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
}

TEST(UiApplication, MinimisingAFormMinimisesTheProgramAndRestoreBringsItBack) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<EventForm>(log);
  form->Show();
  const ::HWND application = reinterpret_cast<::HWND>(platform::ApplicationHandle());
  EXPECT_TRUE(::IsWindowVisible(application));
  ::SendMessageA(W(form->Handle()), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  uitest::PumpFor(100ms);
  EXPECT_TRUE(::IsIconic(application));
  EXPECT_FALSE(::IsWindowVisible(W(form->Handle()))) << "owned windows hide with their owner";
  // ApplicationRestore restores the application window and shows its owned form again.
  platform::ApplicationRestore();
  uitest::PumpFor(100ms);
  EXPECT_FALSE(::IsIconic(application));
  EXPECT_TRUE(::IsWindowVisible(W(form->Handle())));
  platform::ApplicationBringToFront();
  uitest::PumpFor(50ms);
  form->Hide();
}

}  // namespace
