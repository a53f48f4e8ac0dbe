// The real pagewickvantro.exe with the stand-in browser control, whose page runs in the system's
// JScript engine: the launcher's calls into the page and the requests the page leaves, driven
// from outside through the stand-in's command file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "StandinBookTest.h"
#include "support/ComboBoxTexts.h"

using namespace e2e;

namespace {

// The page's side of the protocol: each call the launcher makes is logged.
std::string ProtocolScript(bool withParam4) {
  return std::string("var ActionId = 0;\r\nvar ActionParam1 = \"0\";\r\nvar ActionParam2 = \"0\";\r\n"
                     "var ActionParam3 = \"0\";\r\n") +
         (withParam4 ? "var ActionParam4 = \"0\";\r\n" : "") +
         "var ExternalAppId = 77;\r\nvar uiLanguage = \"fr\";\r\n"
         "function requireTakeAction(id, p1, p2, p3, p4) {\r\n"
         "  host.log(\"requireTakeAction|\" + id + \"|\" + p1 + \"|\" + p2 + \"|\" + p3 + \"|\" + p4);\r\n"
         "  ActionId = id; ActionParam1 = p1; ActionParam2 = String(p2); ActionParam3 = p3;\r\n"
         "}\r\n"
         "function onResponseActionConfirmed(tag, confirmed, name, a, b) {\r\n"
         "  host.log(\"onResponseActionConfirmed|\" + tag + \"|\" + confirmed + \"|\" + name + \"|\" + a + \"|\" + b);\r\n"
         "}\r\n"
         "function flipToPage(n) { host.log(\"flipToPage|\" + n); }\r\n"
         "function handleKeyboard(k) { host.log(\"handleKeyboard|\" + k); }\r\n"
         "host.log(\"loaded\");\r\n";
}

// A book whose launching page loads the protocol script; the launcher runs with the stand-in
// browser and the stand-in player.
class PageBridgeE2e : public StandinBookTest {
protected:
  PageBridgeE2e() : StandinBookTest("pwvbridge01") {}

  void Start(bool withParam4 = true) {
    book.WriteBook("<title>Bridge</title>", "pwvbridge01");
    book.Write("pagewickvantro.html",
               "<html>\r\n<head>\r\n<title>Bridge</title>\r\n<script type=\"text/javascript\">\r\n"
               "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"book.html\";\r\n</script>\r\n"
               "<script type=\"text/javascript\" src=\"book_opf_files/protocol.js\"></script>\r\n"
               "</head>\r\n<body></body>\r\n</html>\r\n");
    book.Write("book_opf_files/protocol.js", ProtocolScript(withParam4));
    StartLauncher();
    ASSERT_NE(nullptr, window) << "no launcher window";
    ASSERT_TRUE(page->WaitForLine("loaded")) << "the page did not load";
  }

  // Leaves a request as a page does: the parameters first, ActionId last.
  void Request(int actionId, const std::string& assignments) {
    ASSERT_TRUE(page->Run(assignments + "ActionId = " + std::to_string(actionId) + ";"))
        << "the page did not take the statements";
  }

  int Count(const std::string& line) const {
    const auto log = page->Log();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

};

TEST_F(PageBridgeE2e, FlipToPageMessageCallsThePage) {
  Start();
  DWORD_PTR result = 1;
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 112, 12, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_EQ(0u, result);
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 112, static_cast<WPARAM>(-1), 0, SMTO_NORMAL, 10000, &result));
  EXPECT_TRUE(page->WaitForLine("flipToPage|-1"));
  const auto log = page->Log();
  const auto twelve = std::find(log.begin(), log.end(), "flipToPage|12");
  ASSERT_NE(log.end(), twelve);
  EXPECT_NE(log.end(), std::find(twelve, log.end(), "flipToPage|-1"));
}

TEST_F(PageBridgeE2e, KeyReleaseOnTheWindowGoesToThePage) {
  Start();
  ::PostMessageA(window, WM_KEYDOWN, 'C', 0x002E0001);
  ::PostMessageA(window, WM_KEYUP, 'C', static_cast<LPARAM>(0xC02E0001));
  EXPECT_TRUE(page->WaitForLine("handleKeyboard|67|0"));
  // The press itself is not forwarded.
  EXPECT_EQ((std::vector<std::string>{"loaded", "handleKeyboard|67|0"}), page->Log());
}

TEST_F(PageBridgeE2e, CloseRequestClosesTheBook) {
  Start();
  Request(1, "ActionParam1 = \"1\"; ActionParam2 = \"1\";");
  DWORD exitCode = 99;
  int boxes = 0, windows = 0;
  ASSERT_TRUE(launcher->WatchUntilExit(15000, exitCode, boxes, windows)) << "still running";
  EXPECT_EQ(0u, exitCode);
  EXPECT_EQ(0, boxes);
  EXPECT_EQ(1, Count("requireTakeAction|0|0|0|0|0"));
}

TEST_F(PageBridgeE2e, MissingResourceIsReported) {
  Start();
  Request(1, "ActionParam1 = \"2\"; ActionParam2 = \"file:///C:/no/such/intro.pdf\";");
  const auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Information", box->caption);
  EXPECT_EQ("Resource does not exist.", box->text);
  PressOk(box->window);
  EXPECT_EQ(1, Count("requireTakeAction|0|0|0|0|0"));
  EXPECT_TRUE(launcher->Running());
}

TEST_F(PageBridgeE2e, ImportCopiesTheChosenFileAndAnswersWithTheTag) {
  Start();
  book.Write("incoming/photo.jpg", "JPEG bytes");
  // The tag holds both kinds of quotation mark and a backslash: the page gets it back as it is.
  std::string folderUrl = "file:///" + book.Path() + "book_opf_files/";
  std::replace(folderUrl.begin(), folderUrl.end(), '\\', '/');
  Request(2, "ActionParam1 = \"4\"; ActionParam2 = \"" + folderUrl + "\"; ActionParam3 = 'say \"hi\" it\\'s \\\\ 1';");
  const HWND dialog = launcher->WaitForOpenDialog();
  ASSERT_NE(nullptr, dialog) << "no open dialog; the page logged " << ::testing::PrintToString(page->Log());
  EXPECT_EQ(window, ::GetWindow(dialog, GW_OWNER));
  EXPECT_EQ((std::vector<std::string>{
                "Documentation Files (*.pdf; *.doc;*.docx;*.ppt; *.pptx; *.xls; *.xlsx)", "Any Files (*.*)"}),
            testsupport::ComboBoxTexts(::GetDlgItem(dialog, kOpenDialogFilterCombo)));
  ChooseFile(dialog, book.Path() + "incoming\\photo.jpg");
  EXPECT_TRUE(page->WaitForLine("onResponseActionConfirmed|say \"hi\" it's \\ 1|true|photo.jpg|0|0"))
      << ::testing::PrintToString(page->Log());
  EXPECT_EQ("JPEG bytes", ReadFileAt(book.DataFolder() + "photo.jpg"));
  EXPECT_EQ(1, Count("requireTakeAction|0|0|0|0|0"));
}

TEST_F(PageBridgeE2e, CancelledImportAnswersFalse) {
  Start();
  Request(2, "ActionParam1 = \"1\"; ActionParam2 = \"C:/\"; ActionParam3 = \"tag-9\";");
  const HWND dialog = launcher->WaitForOpenDialog();
  ASSERT_NE(nullptr, dialog) << "no open dialog; the page logged " << ::testing::PrintToString(page->Log());
  EXPECT_EQ((std::vector<std::string>{"Image Files(*.jpg;*.jpeg;*.gif;*.png)"}),
            testsupport::ComboBoxTexts(::GetDlgItem(dialog, kOpenDialogFilterCombo)));
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
  EXPECT_TRUE(page->WaitForLine("onResponseActionConfirmed|tag-9|false||0|0")) << ::testing::PrintToString(page->Log());
}

TEST_F(PageBridgeE2e, PageWithoutParam4StopsPollingWithOneErrorBox) {
  Start(false);
  Request(1, "ActionParam1 = \"1\"; ActionParam2 = \"1\";");
  const auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no error box";
  PressOk(box->window);
  // Polling has stopped: no second box, and a later request is not taken either.
  ::Sleep(1500);
  EXPECT_TRUE(launcher->VisibleWindows("#32770").empty()) << "another box";
  EXPECT_TRUE(page->Run("ActionParam4 = \"0\"; ActionId = 1;"));
  ::Sleep(1500);
  EXPECT_TRUE(launcher->Running());
  EXPECT_TRUE(launcher->VisibleWindows("#32770").empty());
  EXPECT_EQ(0, Count("requireTakeAction|0|0|0|0|0"));
}

TEST_F(PageBridgeE2e, DiagnosticCommandShowsTwoBoxes) {
  Start();
  ::PostMessageA(window, WM_SYSCOMMAND, 1525, 0);
  auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no first box";
  EXPECT_EQ("77", box->text);
  PressOk(box->window);
  box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no second box";
  EXPECT_EQ("fr", box->text);
  PressOk(box->window);
  EXPECT_EQ(1, Count("flipToPage|3"));
}

}  // namespace
