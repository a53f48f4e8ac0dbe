// The sample book through the real pagewickvantro.exe with the stand-in browser and player,
// used as a newcomer uses it: by pressing the page's buttons in the stand-in's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "StandinCompanions.h"
#include "support/ScopedEnvironment.h"
#include "StandinBookTest.h"

using namespace e2e;

namespace {

constexpr DWORD kStartTimeout = 20000;
constexpr DWORD kExitTimeout = 15000;

// Text files open in Notepad, as on Windows; a new Wine prefix has the program's entry but not
// the extension's. Set for the test's time when it is missing.
class TextFileAssociation {
public:
  TextFileAssociation() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, ".txt", 0, KEY_READ, &key) == ERROR_SUCCESS) {
      ::RegCloseKey(key);
      return;
    }
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, ".txt", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("txtfile"), sizeof "txtfile");
    ::RegCloseKey(key);
    made_ = true;
  }
  ~TextFileAssociation() {
    if (made_) ::RegDeleteKeyA(HKEY_CLASSES_ROOT, ".txt");
  }
  TextFileAssociation(const TextFileAssociation&) = delete;
  TextFileAssociation& operator=(const TextFileAssociation&) = delete;

private:
  bool made_ = false;
};

class SampleBookE2e : public StandinBookTest {
protected:
  SampleBookE2e() : StandinBookTest("pwvsample01") {}

  void SetUp() override {
    CopyTree(SampleBook(), book.Path().substr(0, book.Path().size() - 1));
    StartLauncher();
    ASSERT_NE(nullptr, window) << "no launcher window";
  }

  void Click(const std::string& label) {
    const HWND button = WaitForPageButton(window, label);
    ASSERT_NE(nullptr, button) << "no button \"" << label << "\"; the page logged "
                               << ::testing::PrintToString(page->Log());
    ClickButton(button);
  }

};

TEST_F(SampleBookE2e, NotepadFromThePageClosesWithTheBook) {
  EXPECT_TRUE(WaitFor([&] { return PageTitle(window) == "Pagewick Vantro Sample Book"; })) << PageTitle(window);
  const auto before = WindowsOfClass("Notepad");
  Click("Notepad");
  const HWND notepad = WaitForNewWindow("Notepad", before, kStartTimeout);
  ASSERT_NE(nullptr, notepad) << "Notepad did not start; the page logged " << ::testing::PrintToString(page->Log());
  const WindowProcess notepadProcess(notepad);

  Click("Close the book");
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode)) << "the launcher still runs";
  EXPECT_EQ(0u, exitCode);
  EXPECT_TRUE(notepadProcess.EndsWithin(10000)) << "Notepad still runs";
}

// With the stand-in calculator in the system folder, its log named before the launcher starts
// (the companions inherit the launcher's environment).
class SampleBookWithCalculator : public SampleBookE2e {
protected:
  const SystemCalculator calculator{true};
  const LogFile calculatorLog;
  const testsupport::ScopedEnvironment logName{"PWV_CALC_LOG", calculatorLog.Path()};
};

// Both companions running when the reader closes the book: the calculator, which has its
// window, is asked to close (not ended), and Notepad closes too.
TEST_F(SampleBookWithCalculator, BothCompanionsCloseWithTheBook) {
  const auto before = WindowsOfClass("Notepad");
  Click("Calculator");
  ASSERT_TRUE(WaitFor([] { return WindowsOfClass("CalcFrame").size() == 1; }, kStartTimeout)) << "no calculator";
  Click("Notepad");
  const HWND notepad = WaitForNewWindow("Notepad", before, kStartTimeout);
  ASSERT_NE(nullptr, notepad) << "Notepad did not start";
  const WindowProcess notepadProcess(notepad);

  Click("Close the book");
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode)) << "the launcher still runs";
  EXPECT_EQ(0u, exitCode);
  EXPECT_TRUE(WaitFor([&] { return calculatorLog.Count("WM_CLOSE") == 1; })) << "the calculator was not asked";
  EXPECT_TRUE(WaitFor([] { return SystemCalculator::Running().empty(); })) << "the calculator still runs";
  EXPECT_TRUE(notepadProcess.EndsWithin(10000)) << "Notepad still runs";
}

// The page builds the data folder's address from its own folder, which the stand-in gives
// through host.pageFolder; the answer comes back to the status line.
TEST_F(SampleBookE2e, ImportThroughTheOpenDialogAnswersInTheStatusLine) {
  book.Write("incoming/photo.jpg", "JPEG bytes");
  EXPECT_TRUE(WaitForStatus(window, "Page 1 of 4.")) << StatusLine(window);
  Click("Import an image");
  const HWND dialog = launcher->WaitForOpenDialog();
  ASSERT_NE(nullptr, dialog) << "no open dialog; the page logged " << ::testing::PrintToString(page->Log());
  ChooseFile(dialog, book.Path() + "incoming\\photo.jpg");
  EXPECT_TRUE(WaitForStatus(window, "Imported as photo.jpg (request import-1).")) << StatusLine(window);
  EXPECT_EQ("JPEG bytes", ReadFileAt(book.DataFolder() + "photo.jpg"));
}

TEST_F(SampleBookE2e, BookFilesOpenAndAMissingOneIsReported) {
  const TextFileAssociation textFiles;
  const auto before = WindowsOfClass("Notepad");
  Click("Open notes.txt");
  // Wine's shell opens text files in Notepad.
  const HWND notes = WaitForNewWindow("Notepad", before, kStartTimeout);
  ASSERT_NE(nullptr, notes) << "notes.txt was not opened; the page logged " << ::testing::PrintToString(page->Log());
  const WindowProcess notesProcess(notes);
  // Notepad names the file once it has read it.
  EXPECT_TRUE(WaitFor([&] { return WindowCaption(notes).find(u"notes") != std::u16string::npos; }))
      << "not the book's notes";
  EXPECT_TRUE(launcher->VisibleWindows("#32770").empty()) << "a message box for a file that exists";
  ::PostMessageA(notes, WM_CLOSE, 0, 0);

  Click("Open a missing file");
  const auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Resource does not exist.", box->text);
  PressOk(box->window);
}

}  // namespace
