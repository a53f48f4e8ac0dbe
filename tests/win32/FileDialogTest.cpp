// The Unicode open dialog and the Unicode copy for real, the dialog answered from a second
// thread as a reader would: by typing a path and pressing Open, or by cancelling.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "support/ComboBoxTexts.h"
#include "support/TestFiles.h"

namespace {

constexpr int kFilterCombo = 0x470;    // cmb1: the file types
constexpr int kFileNameCombo = 0x47C;  // cmb13: the file name

// The thread whose dialog is wanted, and the dialog once found; it is null until then.
struct Found {
  DWORD thread;
  HWND dialog;
};

// Matches a visible window of the dialog class "#32770" owned by the given thread that has the
// file-types combo. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<Found*>(context);
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (::GetWindowThreadProcessId(window, nullptr) == found->thread && std::string(name) == "#32770" &&
      ::IsWindowVisible(window) && ::GetDlgItem(window, kFilterCombo)) {
    found->dialog = window;
    return FALSE;
  }
  return TRUE;
}

// Waits on another thread for the dialog of this thread, then lets answer act on it.
class DialogAnswer {
public:
  // The owner thread ID is captured on the constructing thread, so the object must be built on the
  // thread that shows the dialog, before the blocking call. The worker polls every 50 ms for up to
  // 20 seconds and waits 200 ms after finding the dialog before answering.
  explicit DialogAnswer(std::function<void(HWND)> answer)
      : thread_([this, answer, owner = ::GetCurrentThreadId()] {
          const DWORD start = ::GetTickCount();
          while (::GetTickCount() - start < 20000) {
            Found found{owner, nullptr};
            ::EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&found));
            if (found.dialog) {
              ::Sleep(200);
              answer(found.dialog);
              seen_ = true;
              return;
            }
            ::Sleep(50);
          }
        }) {}
  // Joining here means the scoped blocks in the tests wait for the answer thread to finish before
  // checking results.
  ~DialogAnswer() { thread_.join(); }
  bool Seen() const { return seen_; }

private:
  // Atomic because the answer thread sets it while the test thread reads it.
  std::atomic<bool> seen_{false};
  std::thread thread_;
};

std::string CurrentFolder() {
  char buffer[MAX_PATH + 1] = {};
  ::GetCurrentDirectoryA(MAX_PATH + 1, buffer);
  return buffer;
}

TEST(Win32FileDialog, TypedPathIsChosenAndTheCurrentFolderStays) {
  const std::string folder = testsupport::ScratchFolder();
  testsupport::WriteTestFile(folder + "picked.txt", "x");
  const std::string before = CurrentFolder();
  std::vector<std::string> filters;
  std::u16string chosen;
  bool answered = false;
  {
    DialogAnswer answer([&](HWND dialog) {
      filters = testsupport::ComboBoxTexts(::GetDlgItem(dialog, kFilterCombo));
      const std::string path = folder + "picked.txt";
      ::SendMessageA(::GetDlgItem(dialog, kFileNameCombo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // The filter string holds description|pattern pairs; only the descriptions appear in the
    // combo, as the filters check shows.
    answered = platform::GetOpenFileNameW(
        0, u"Text Files (*.txt)|*.txt|Any Files (*.*)|*.*",
        platform::OFN_HIDEREADONLY | platform::OFN_NOCHANGEDIR | platform::OFN_PATHMUSTEXIST |
            platform::OFN_FILEMUSTEXIST | platform::OFN_ENABLESIZING,
        chosen);
    EXPECT_TRUE(answer.Seen());
  }
  EXPECT_TRUE(answered);
  const std::string expected = folder + "picked.txt";
  EXPECT_EQ(std::u16string(expected.begin(), expected.end()), chosen);
  EXPECT_EQ((std::vector<std::string>{"Text Files (*.txt)", "Any Files (*.*)"}), filters);
  // OFN_NOCHANGEDIR must leave the process's current folder as it was before the dialog.
  EXPECT_EQ(before, CurrentFolder());
  testsupport::RemoveScratch(folder);
}

TEST(Win32FileDialog, CancelGivesNoFile) {
  // After a cancel, chosen must keep its earlier contents.
  std::u16string chosen = u"unchanged";
  bool answered = true;
  {
    DialogAnswer answer([](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    answered = platform::GetOpenFileNameW(0, u"Any Files (*.*)|*.*", platform::OFN_FILEMUSTEXIST, chosen);
    EXPECT_TRUE(answer.Seen());
  }
  EXPECT_FALSE(answered);
  EXPECT_EQ(u"unchanged", chosen);
}

TEST(Win32UnicodeCopy, ReplacesAndTakesNamesOutsideTheCodePage) {
  const std::string folder = testsupport::ScratchFolder();
  const std::u16string wideFolder(folder.begin(), folder.end());
  testsupport::WriteTestFile(folder + "a.txt", "first");
  // The target name holds a Greek capital omega and an e with acute, characters the test treats as
  // outside the code page.
  const std::u16string target = wideFolder + u"\u03A9-\u00E9.txt";
  EXPECT_TRUE(platform::CopyFileW(wideFolder + u"a.txt", target, false));
  // With failIfExists true, the copy must refuse a target that already exists.
  EXPECT_FALSE(platform::CopyFileW(wideFolder + u"a.txt", target, true));
  testsupport::WriteTestFile(folder + "a.txt", "second");
  // With overwriting allowed, the new contents replace the old, as the read below checks.
  EXPECT_TRUE(platform::CopyFileW(wideFolder + u"a.txt", target, false));
  const std::wstring wideTarget(target.begin(), target.end());
  const HANDLE file = ::CreateFileW(wideTarget.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  char bytes[16] = {};
  DWORD n = 0;
  ::ReadFile(file, bytes, sizeof bytes, &n, nullptr);
  ::CloseHandle(file);
  EXPECT_EQ("second", std::string(bytes, n));
  // A missing source must fail even when overwriting is allowed.
  EXPECT_FALSE(platform::CopyFileW(wideFolder + u"missing.txt", target, false));
  ::DeleteFileW(wideTarget.c_str());
  testsupport::RemoveScratch(folder);
}

}  // namespace
