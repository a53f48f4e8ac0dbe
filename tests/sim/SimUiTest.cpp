// The simulated user-interface layer: the parts that tests of the launcher lean on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Ui.h"
#include "platform/Windows.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimUi.h"

namespace {

using platform::HWND;

// Gives a form design with the given caption and fixed bounds: left 10, top 20, 400 wide, 300
// high. Tests check the resulting window record against these numbers, for example right = 10 +
// 400 = 410.
platform::TFormDesign Design(const std::u16string& caption = u"Form") {
  platform::TFormDesign design;
  design.Caption = caption;
  design.Left = 10;
  design.Top = 20;
  design.Width = 400;
  design.Height = 300;
  return design;
}

// A form whose create, show and destroy handlers append to a log owned by the test. Through
// failIn, one of those three can be made to throw after it has logged. FormDeactivate logs
// directly and never throws.
class LogForm : public platform::TForm {
public:
  // The members are initialised in declaration order: log_, then edit, then timer. The timer
  // starts with a 500 interval and disabled. Each tick logs "tick" and then runs onTick when it is
  // set.
  explicit LogForm(std::vector<std::string>& log, const platform::TFormDesign& design = Design())
      : TForm(design), log_(log), edit(*this, 30, 39, 148, 24, u"edtMock"),
        timer(*this, 500, [this] { log_.push_back("tick"); if (onTick) onTick(); }) {}
  void FormCreate() override { Log("create"); }
  void FormShow() override { Log("show"); }
  void FormDeactivate() override { log_.push_back("deactivate"); }
  void FormDestroy() override { Log("destroy"); }
  // Records every key the form's hook sees and claims only 'S'. sim::DeliverKey returns this
  // answer.
  bool WantChildKey(HWND child, platform::UINT message, platform::WPARAM wParam,
                    platform::LPARAM) override {
    keys.push_back({child, message, wParam});
    return wParam == 'S';
  }
  // Answers WM_USER + 1 with twice the wParam, so 21 gives 42. A wParam of 99 throws; the
  // simulation reports that in a message box, and the sender gets 0. Other messages return false.
  bool HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM,
                     platform::LRESULT& result) override {
    if (message == platform::WM_USER + 1) {
      if (wParam == 99) throw std::runtime_error("message failed");
      result = static_cast<platform::LRESULT>(wParam) * 2;
      return true;
    }
    return false;
  }

  // The event name at which Log throws. Empty matches none of the logged events.
  std::string failIn;
  struct Key {
    HWND child;
    platform::UINT message;
    platform::WPARAM wParam;
  };
  std::vector<Key> keys;
  std::function<void()> onTick;

private:
  // The event is logged before the throw, so a failing handler still appears in the log.
  void Log(const std::string& event) {
    log_.push_back(event);
    if (failIn == event) throw std::runtime_error(event + " failed");
  }
  // Refers to the test's vector, which must outlive the form.
  std::vector<std::string>& log_;

public:
  platform::TEdit edit;
  platform::TTimer timer;
};

// CreateForm runs FormCreate but leaves the form hidden and owned by the application window. With
// no show there is no activation, so destruction logs only "destroy".
TEST(SimForms, CreationIsHiddenAndDestructionRunsWithoutAShow) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  ASSERT_EQ(sim::Forms().size(), 1u);
  const auto record = sim::Forms()[0];
  EXPECT_EQ(record.caption, u"Form");
  EXPECT_FALSE(record.visible);
  EXPECT_EQ(record.owner, platform::ApplicationHandle());
  EXPECT_EQ(record.bounds.left, 10);
  EXPECT_EQ(record.bounds.right, 410);
  const HWND handle = form->Handle();
  form.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"create", "destroy"}));
  // The window record can still be read after the form is gone, with its destroyed flag set.
  EXPECT_TRUE(sim::Window(handle).destroyed);
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST(SimForms, ModalRunPerformsItsStepsAndEndsWithCancel) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  // Steps wait in a queue. Each run of ShowModal takes one step at a time, with the form visible.
  // Step 1's posted message is handled; step 2's WM_CLOSE ends the run with mrCancel before the
  // third step is taken.
  sim::AddModalStep([&](platform::TForm& running) {
    EXPECT_EQ(&running, form.get());
    EXPECT_TRUE(running.Visible());
    log.push_back("step 1");
    platform::PostMessageA(running.Handle(), platform::WM_USER + 1, 1, 0);
  });
  sim::AddModalStep([&](platform::TForm& running) {
    log.push_back("step 2");
    platform::PostMessageA(running.Handle(), platform::WM_CLOSE, 0, 0);
  });
  sim::AddModalStep([&](platform::TForm&) { log.push_back("never"); });
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  // Hiding the form at the end takes the activation from it.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "step 1", "step 2", "deactivate"}));
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(sim::ModalRuns(), 1);

  // A run without steps closes its form at once; the left-over step serves the next run.
  log.clear();
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"show", "never", "deactivate"}));
  log.clear();
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"show", "deactivate"}));
}

TEST(SimForms, AWindowRestoredBeforeTheFormIsShownStillRunsModally) {
  // As a form framework does: the form's own visibility decides, not its window's.
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  // Restoring the window makes it visible to Win32 but leaves the form's Visible false. ShowModal
  // still shows the form and runs FormShow. At the end, both the form and its window are hidden.
  platform::ShowWindow(form->Handle(), platform::SW_RESTORE);
  EXPECT_TRUE(platform::IsWindowVisible(form->Handle()));
  EXPECT_FALSE(form->Visible());
  sim::AddModalStep([&](platform::TForm& running) {
    EXPECT_TRUE(running.Visible());
    log.push_back("step");
  });
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "step", "deactivate"}));
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(platform::IsWindowVisible(form->Handle()));
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST(SimForms, ModalRunDisablesOtherFormsAndNestedRunsTakeTheNextSteps) {
  std::vector<std::string> log;
  auto outer = platform::CreateForm<LogForm>(log, Design(u"outer"));
  auto inner = platform::CreateForm<LogForm>(log, Design(u"inner"));
  int innerResult = -1;
  // The outer run takes this step and starts the inner run from inside it. The inner run takes the
  // next queued step, in which the outer form is disabled. Once the inner run returns, the outer
  // form is enabled and in front again.
  sim::AddModalStep([&](platform::TForm&) {
    EXPECT_TRUE(sim::Window(outer->Handle()).enabled);
    innerResult = inner->ShowModal();
    EXPECT_TRUE(sim::Window(outer->Handle()).enabled);
    EXPECT_EQ(sim::Foreground(), outer->Handle()) << "the activation goes back";
  });
  sim::AddModalStep([&](platform::TForm& running) {
    EXPECT_EQ(&running, inner.get());
    EXPECT_FALSE(sim::Window(outer->Handle()).enabled);
    running.Close();
  });
  EXPECT_EQ(outer->ShowModal(), platform::mrCancel);
  EXPECT_EQ(innerResult, platform::mrCancel);
  // ShowModal on a form already shown with Show throws runtime_error.
  EXPECT_THROW(([&] {
                 outer->Show();
                 outer->ShowModal();
               }()),
               std::runtime_error);
}

// Handler errors do not propagate. Each one becomes a message box with the application title, OK
// and the error icon, in the order the errors happen. The form whose FormCreate failed is still
// returned. After the failed show, the modal run goes on and still ends with mrCancel.
TEST(SimForms, ErrorsInHandlersGoToTheDefaultReport) {
  platform::SetApplicationTitle("Book");
  std::vector<std::string> log;
  struct Failing : LogForm {
    using LogForm::LogForm;
    void FormCreate() override { throw std::runtime_error("create failed"); }
  };
  auto failing = platform::CreateForm<Failing>(log);
  auto form = platform::CreateForm<LogForm>(log);
  form->failIn = "show";
  form->onTick = [] { throw std::runtime_error("tick failed"); };
  // Enabled so that FireTimers in the first step ticks it and reaches the throwing onTick.
  form->timer.SetEnabled(true);
  sim::AddModalStep([&](platform::TForm& running) {
    EXPECT_EQ(platform::SendMessageA(running.Handle(), platform::WM_USER + 1, 99, 0), 0);
    EXPECT_EQ(platform::SendMessageA(running.Handle(), platform::WM_USER + 1, 21, 0), 42);
    sim::FireTimers(running.Handle());
  });
  sim::AddModalStep([](platform::TForm&) { throw std::runtime_error("step failed"); });
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  // FormDestroy now throws during reset; the error is reported like the others.
  form->failIn = "destroy";
  form.reset();
  std::vector<std::string> texts;
  for (const auto& box : sim::MessageBoxes()) {
    texts.push_back(box.text);
    EXPECT_EQ(box.caption, "Book");
    EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONERROR);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"create failed", "show failed", "message failed",
                                             "tick failed", "step failed", "destroy failed"}));
}

TEST(SimForms, StandardHandlingOfCloseAndSystemCommands) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  sim::AddModalStep([](platform::TForm& running) {
    // Minimising a form minimises the application window. ApplicationRestore undoes it and is
    // recorded in the call log checked at the end.
    platform::SendMessageA(running.Handle(), platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
    EXPECT_TRUE(platform::IsIconic(platform::ApplicationHandle()))
        << "minimising a form minimises the program";
    platform::ApplicationRestore();
    EXPECT_FALSE(platform::IsIconic(platform::ApplicationHandle()));
    // 1527 is no known system command, so the modal result stays mrNone.
    platform::SendMessageA(running.Handle(), platform::WM_SYSCOMMAND, 1527, 0);
    EXPECT_EQ(running.ModalResult(), platform::mrNone) << "an unknown command does nothing";
    // SC_CLOSE sets mrCancel, which ends the run after this step. The queued "not reached" step is
    // never taken, as the log shows.
    platform::SendMessageA(running.Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    EXPECT_EQ(running.ModalResult(), platform::mrCancel);
  });
  sim::AddModalStep([&](platform::TForm&) { log.push_back("not reached"); });
  EXPECT_EQ(form->ShowModal(), platform::mrCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "deactivate"}));
  const auto calls = sim::CallLog();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ApplicationRestore"), calls.end());
}

// A key delivered to a child goes through the hook of the form that owns it. A posted key waits
// for ProcessMessages, while a sent WM_CHAR passes the hook at once. A window that belongs to no
// form gives false.
TEST(SimForms, KeysPassTheHookOfTheFormTheyAreSentTo) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  EXPECT_FALSE(sim::DeliverKey(form->edit.Handle(), platform::WM_KEYUP, 'A'));
  EXPECT_TRUE(sim::DeliverKey(form->edit.Handle(), platform::WM_KEYDOWN, 'S'));
  platform::PostMessageA(form->Handle(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
  EXPECT_EQ(form->keys.size(), 2u) << "posted keys wait for the loop";
  platform::ProcessMessages();
  platform::SendMessageA(form->edit.Handle(), platform::WM_CHAR, 'a', 0);
  ASSERT_EQ(form->keys.size(), 4u);
  EXPECT_EQ(form->keys[0].child, form->edit.Handle());
  EXPECT_EQ(form->keys[1].message, platform::WM_KEYDOWN);
  EXPECT_EQ(form->keys[2].child, form->Handle());
  EXPECT_EQ(form->keys[2].wParam, static_cast<platform::WPARAM>(platform::VK_ESCAPE));
  EXPECT_EQ(form->keys[3].message, platform::WM_CHAR);
  EXPECT_FALSE(sim::DeliverKey(sim::AddWindow("Other", u"", 1, 2), platform::WM_KEYUP, 'A'));

  sim::SetKeyDown(platform::VK_CONTROL, true);
  // A key held down reads negative, as in Win32; once released it reads 0.
  EXPECT_LT(platform::GetKeyState(platform::VK_CONTROL), 0);
  sim::SetKeyDown(platform::VK_CONTROL, false);
  EXPECT_EQ(platform::GetKeyState(platform::VK_CONTROL), 0);
}

TEST(SimForms, ProcessMessagesRunsTheCallbackThenDeliversPostedMessages) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  int calls = 0;
  // The callback runs first and the posted messages are delivered after it, so the key posted
  // inside it reaches the hook within the same ProcessMessages call.
  sim::OnProcessMessages([&] {
    ++calls;
    platform::PostMessageA(form->Handle(), platform::WM_KEYUP, 'P', 0);
  });
  platform::ProcessMessages();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sim::ProcessMessagesCalls(), 1);
  ASSERT_EQ(form->keys.size(), 1u);
  EXPECT_EQ(form->keys[0].wParam, static_cast<platform::WPARAM>('P'));
  EXPECT_EQ(sim::PostedMessages().size(), 1u);
}

// Each form registers its disabled timer at creation. FireTimers ticks only the enabled timers of
// the given form and returns how many it ticked.
TEST(SimForms, TimersTickOnlyWhenEnabledAndOnlyForTheirForm) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  auto other = platform::CreateForm<LogForm>(log);
  log.clear();
  ASSERT_EQ(sim::Timers().size(), 2u);
  EXPECT_EQ(sim::Timers()[0].interval, 500u);
  EXPECT_FALSE(sim::Timers()[0].enabled);
  EXPECT_EQ(sim::FireTimers(form->Handle()), 0);
  form->timer.SetEnabled(true);
  other->timer.SetEnabled(true);
  EXPECT_EQ(sim::FireTimers(form->Handle()), 1);
  EXPECT_EQ(log, std::vector<std::string>{"tick"});
  // A tick that frees the other form's timer along with the form.
  form->onTick = [&] { other.reset(); };
  EXPECT_EQ(sim::FireTimers(form->Handle()), 1);
  EXPECT_EQ(sim::Timers().size(), 1u);
}

TEST(SimForms, ClientSizeAndAlignedControls) {
  struct Aligned : platform::TForm {
    // With alClient the edit follows the client area, so the bounds 1, 2, 3, 4 given here are
    // overridden.
    Aligned() : TForm(Design()), edit(*this, 1, 2, 3, 4, u"") { edit.SetAlign(platform::TAlign::alClient); }
    platform::TEdit edit;
  };
  auto form = platform::CreateForm<Aligned>();
  EXPECT_EQ(form->edit.Width(), form->ClientWidth());
  EXPECT_EQ(form->edit.Height(), form->ClientHeight());
  form->SetBounds(0, 0, 1880, 1080);
  EXPECT_EQ(form->edit.Left(), 0);
  EXPECT_EQ(form->edit.Width(), form->ClientWidth());
  // SetClientSize sets the client area exactly, and the aligned edit follows it to a height of
  // 299.
  form->SetClientSize(510, 299);
  EXPECT_EQ(form->ClientWidth(), 510);
  EXPECT_EQ(form->ClientHeight(), 299);
  EXPECT_EQ(form->edit.Height(), 299);

  // With poScreenCenter, the first Show puts the form at (1000 - Width) / 2 and (800 - Height) / 2
  // on the simulated screen. Later shows keep wherever it was moved to.
  platform::TFormDesign centred = Design();
  centred.ClientWidth = 200;
  centred.ClientHeight = 100;
  centred.Position = platform::TPosition::poScreenCenter;
  sim::SetScreenSize(1000, 800);
  std::vector<std::string> log;
  auto dialog = platform::CreateForm<LogForm>(log, centred);
  EXPECT_EQ(dialog->ClientWidth(), 200);
  dialog->Show();
  EXPECT_EQ(dialog->Left(), (1000 - dialog->Width()) / 2);
  EXPECT_EQ(dialog->Top(), (800 - dialog->Height()) / 2);
  dialog->SetBounds(5, 6, dialog->Width(), dialog->Height());
  dialog->Close();
  dialog->Show();
  EXPECT_EQ(dialog->Left(), 5) << "only the first showing centres";
}

// Show brings a form to the front. Showing the second form runs its FormShow before the first
// form's FormDeactivate. Handing the foreground to a window of no form deactivates the second
// form.
TEST(SimForms, ActivationMovesWithShowingAndLosingItRunsFormDeactivate) {
  std::vector<std::string> log;
  auto first = platform::CreateForm<LogForm>(log);
  auto second = platform::CreateForm<LogForm>(log);
  first->Show();
  EXPECT_EQ(sim::Foreground(), first->Handle());
  log.clear();
  second->Show();
  EXPECT_EQ(log, (std::vector<std::string>{"show", "deactivate"}));
  const HWND foreign = sim::AddWindow("Notepad", u"", 77, 78);
  log.clear();
  EXPECT_TRUE(platform::SetForegroundWindow(foreign));
  EXPECT_EQ(log, std::vector<std::string>{"deactivate"});
}

// --- Message boxes --------------------------------------------------------------------------------
TEST(SimMessageBoxes, RecordedAndAnswered) {
  // The OnMessageBox callback answers every box, and each box is owned by the form running
  // modally. ShowInformation uses the caption "Information" with the information icon. ShowMessage
  // uses the application title with a plain OK.
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  int open = 0;
  sim::OnMessageBox([&](const sim::MessageBoxRecord& box) {
    ++open;
    EXPECT_EQ(box.owner, form->Handle()) << "owned by the form that runs modally";
    return platform::IDOK;
  });
  sim::AddModalStep([](platform::TForm&) {
    platform::ShowInformation("Adobe Flash Player 9 is required. Please install and launch again.");
    platform::ShowMessage("0");
  });
  form->ShowModal();
  EXPECT_EQ(open, 2);
  const auto boxes = sim::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Information");
  EXPECT_EQ(boxes[0].type, platform::MB_OK | platform::MB_ICONINFORMATION);
  EXPECT_EQ(boxes[1].caption, "pagewickvantro") << "the application title: the program's name";
  EXPECT_EQ(boxes[1].text, "0");
  EXPECT_EQ(boxes[1].type, platform::MB_OK);
}

// --- Windows and system settings ------------------------------------------------------------------
TEST(SimWindows, SystemMenuStartsLikeWindowsAndTakesInsertions) {
  std::vector<std::string> log;
  auto form = platform::CreateForm<LogForm>(log);
  // The system menu starts with 7 items: a separator at index 5 and SC_CLOSE last. "About Us"
  // inserted at position 6 pushes SC_CLOSE to 7. The separator inserted at position 7 then pushes
  // it to 8.
  const auto menu = platform::GetSystemMenu(form->Handle(), false);
  ASSERT_NE(menu, 0u);
  const int n = platform::GetMenuItemCount(menu);
  EXPECT_EQ(n, 7);
  EXPECT_TRUE(platform::InsertMenuA(menu, n - 1, platform::MF_BYPOSITION, 1526, "About Us"));
  EXPECT_TRUE(platform::InsertMenuA(menu, n, platform::MF_BYPOSITION | platform::MF_SEPARATOR, 0,
                                    nullptr));
  const auto items = sim::Window(form->Handle()).systemMenu;
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[5].flags, platform::MF_SEPARATOR);
  EXPECT_EQ(items[6].text, "About Us");
  EXPECT_EQ(items[6].id, 1526u);
  EXPECT_EQ(items[7].flags, platform::MF_SEPARATOR);
  EXPECT_EQ(items[8].id, platform::SC_CLOSE);
  EXPECT_EQ(platform::GetSystemMenu(form->Handle(), false), menu) << "the same menu again";
  // An unknown menu handle gives a count of -1, and insertion into it fails.
  EXPECT_EQ(platform::GetMenuItemCount(12345), -1);
  EXPECT_FALSE(platform::InsertMenuA(12345, 0, platform::MF_BYPOSITION, 1, "x"));
}

TEST(SimWindows, WorkAreaScreenAndVersion) {
  platform::RECT area;
  // The work area starts at 1024 by 738, and SetWorkArea replaces it. Under FailWorkArea the call
  // fails and leaves the rectangle as given. The screen metrics follow SetScreenSize.
  ASSERT_TRUE(platform::SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_EQ(area.right, 1024);
  EXPECT_EQ(area.bottom, 738);
  sim::SetScreenSize(1920, 1080);
  sim::SetWorkArea({40, 0, 1920, 1080});
  ASSERT_TRUE(platform::SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_EQ(area.left, 40);
  sim::FailWorkArea(true);
  platform::RECT untouched{1, 2, 3, 4};
  EXPECT_FALSE(platform::SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &untouched, 0));
  EXPECT_EQ(untouched.left, 1);
  EXPECT_EQ(platform::GetSystemMetrics(platform::SM_CXSCREEN), 1920);
  EXPECT_EQ(platform::GetSystemMetrics(platform::SM_CYSCREEN), 1080);

  // The version starts as NT with major 5, and SetVersion replaces it. Under FailVersion the call
  // fails.
  platform::VersionInfo version;
  ASSERT_TRUE(platform::GetVersionExA(version));
  EXPECT_EQ(version.dwPlatformId, platform::VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(version.dwMajorVersion, 5u);
  sim::SetVersion(platform::VER_PLATFORM_WIN32_WINDOWS, 4, 10);
  ASSERT_TRUE(platform::GetVersionExA(version));
  EXPECT_EQ(version.dwMinorVersion, 10u);
  sim::FailVersion(true);
  EXPECT_FALSE(platform::GetVersionExA(version));

  // Known resource ids give their text; an unknown id gives empty text.
  EXPECT_EQ(platform::LoadStringA(1001), "About Us");
  EXPECT_EQ(platform::LoadStringA(1003), "Calculator cannot be launched.");
  EXPECT_EQ(platform::LoadStringA(1099), "");
}

// In each case a window of another process is in front. The outcome follows from the table: Always
// and Never decide alone. AttachedOrUnlocked succeeds when thread 801 is attached to 701 or the
// lock timeout is 0. Unlocked succeeds only with a timeout of 0, attached or not. Detaching after
// each case lets the next one start unattached.
TEST(SimWindows, ForegroundRules) {
  const HWND mine = sim::AddWindow("Mine", u"", sim::kProcessId, sim::kUiThreadId);
  const HWND theirs = sim::AddWindow("Theirs", u"", 700, 701);
  const HWND target = sim::AddWindow("Target", u"", 800, 801);

  // Another program is in front: the rule decides.
  struct Case {
    sim::ForegroundRule rule;
    bool attached;
    platform::DWORD timeout;
    bool succeeds;
  };
  const Case cases[] = {
      {sim::ForegroundRule::Always, false, 200000, true},
      {sim::ForegroundRule::Never, true, 0, false},
      {sim::ForegroundRule::AttachedOrUnlocked, false, 200000, false},
      {sim::ForegroundRule::AttachedOrUnlocked, true, 200000, true},
      {sim::ForegroundRule::AttachedOrUnlocked, false, 0, true},
      {sim::ForegroundRule::Unlocked, true, 200000, false},
      {sim::ForegroundRule::Unlocked, false, 0, true},
  };
  for (const auto& c : cases) {
    sim::SetForeground(theirs);
    sim::SetForegroundRule(c.rule);
    sim::SetForegroundLockTimeout(c.timeout);
    if (c.attached) {
      ASSERT_TRUE(platform::AttachThreadInput(801, 701, true));
    }
    EXPECT_EQ(platform::SetForegroundWindow(target) != 0, c.succeeds);
    EXPECT_EQ(platform::GetForegroundWindow(), c.succeeds ? target : theirs);
    if (c.attached) {
      ASSERT_TRUE(platform::AttachThreadInput(801, 701, false));
    }
  }
  // While this program is in front it may hand the foreground on.
  sim::SetForegroundRule(sim::ForegroundRule::Never);
  sim::SetForeground(mine);
  EXPECT_TRUE(platform::SetForegroundWindow(target));
}

TEST(SimWindows, ThreadsAttachmentsAndTheLockTimeout) {
  const HWND other = sim::AddWindow("Calc", u"", 900, 901);
  platform::DWORD pid = 0;
  // Returns the window's thread id and writes its process id. An unknown handle gives 0 and sets
  // the last error.
  EXPECT_EQ(platform::GetWindowThreadProcessId(other, &pid), 901u);
  EXPECT_EQ(pid, 900u);
  EXPECT_EQ(platform::GetWindowThreadProcessId(424242, nullptr), 0u);
  EXPECT_EQ(platform::GetLastError(), 1400u);

  // Attaching a thread to itself fails, detaching a pair that was never attached fails, and
  // FailAttachThreadInput makes later attaches fail.
  EXPECT_FALSE(platform::AttachThreadInput(5, 5, true));
  EXPECT_FALSE(platform::AttachThreadInput(5, 6, false)) << "nothing to detach";
  EXPECT_TRUE(platform::AttachThreadInput(5, 6, true));
  EXPECT_EQ(sim::Attachments().size(), 1u);
  sim::FailAttachThreadInput(true);
  EXPECT_FALSE(platform::AttachThreadInput(7, 8, true));

  platform::DWORD timeout = 0;
  // The lock timeout starts at 200000. Setting it with a null pointer stores 0, and the call log
  // records the arguments as numbers.
  ASSERT_TRUE(platform::SystemParametersInfoA(platform::SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0));
  EXPECT_EQ(timeout, 200000u);
  sim::ClearCallLog();
  ASSERT_TRUE(platform::SystemParametersInfoA(platform::SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr,
                                              platform::SPIF_SENDCHANGE));
  EXPECT_EQ(sim::ForegroundLockTimeout(), 0u);
  EXPECT_EQ(sim::CallLog(), std::vector<std::string>{"SystemParametersInfoA(0x2001, 0, 0, 2)"});
}

TEST(SimWindows, ShowWindowAndIconicState) {
  const HWND window = sim::AddWindow("Calc", u"", 900, 901);
  // SW_RESTORE clears the iconic state. Both calls are logged with the handle and the command as
  // numbers. Once the window is destroyed, posting to it and bringing it to the top both fail.
  sim::SetIconic(window, true);
  EXPECT_TRUE(platform::IsIconic(window));
  EXPECT_TRUE(platform::ShowWindow(window, platform::SW_RESTORE));
  EXPECT_FALSE(platform::IsIconic(window));
  EXPECT_TRUE(platform::BringWindowToTop(window));
  EXPECT_EQ(sim::CallLog(), (std::vector<std::string>{"ShowWindow(" + std::to_string(window) + ", 9)",
                                                      "BringWindowToTop(" + std::to_string(window) + ")"}));
  sim::DestroyWindow(window);
  EXPECT_FALSE(platform::PostMessageA(window, platform::WM_CLOSE, 0, 0));
  EXPECT_FALSE(platform::BringWindowToTop(window));
}

TEST(SimApplication, TitleAndWindow) {
  const HWND application = platform::ApplicationHandle();
  // The application window has the class TApplication. A title set as single-byte text shows in
  // the UTF-16 caption with the byte 0xE9 as U+00E9.
  EXPECT_EQ(sim::Window(application).className, "TApplication");
  EXPECT_EQ(platform::ApplicationTitle(), "pagewickvantro");
  platform::SetApplicationTitle("Caf\xe9");
  EXPECT_EQ(platform::ApplicationTitle(), "Caf\xe9");
  EXPECT_EQ(sim::Window(application).caption, u"Caf\u00e9");
}

}  // namespace
