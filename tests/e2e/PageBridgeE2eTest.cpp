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

  // The book's files folder as the page names it: a file URL with forward slashes.
  std::string FileUrl(const std::string& relative) const {
    std::string url = "file:///" + book.Path() + relative;
    std::replace(url.begin(), url.end(), '\\', '/');
    return url;
  }

  // Asks for an import into the data folder beside the book's files, chooses the file in the
  // dialog and waits for the page's answer; false when no dialog or no such answer came.
  template <typename Path>
  bool Import(const Path& chosen, const std::string& tag, const std::string& answer) {
    Request(2, "ActionParam1 = \"1\"; ActionParam2 = \"" + FileUrl("book_opf_files/") + "\"; ActionParam3 = \"" +
                   tag + "\";");
    const HWND dialog = launcher->WaitForOpenDialog();
    if (!dialog) return false;
    ChooseFile(dialog, chosen);
    return page->WaitForLine("onResponseActionConfirmed|" + tag + "|" + answer + "|0|0");
  }

  // The files (not folders) directly in a folder.
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    return names;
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

// Full-width look-alikes of "\\" and "." in the chosen file's name: narrowed with best fit, the
// stored name would climb out of the data folder onto the book's own script.
TEST_F(PageBridgeE2e, LookAlikeSeparatorsInANameNeverLeaveTheDataFolder) {
  Start();
  const std::string script = ReadFileAt(book.Path() + "book_opf_files\\protocol.js");
  book.Write("incoming/plain.txt", "");
  wchar_t folder[MAX_PATH] = {};
  ::MultiByteToWideChar(CP_ACP, 0, (book.Path() + "incoming\\").c_str(), -1, folder, MAX_PATH);
  const std::wstring chosen = std::wstring(folder) +
                              L"a.\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3C"
                              L"book_opf_files\uFF3Cprotocol\uFF0Ejs";
  HANDLE file = ::CreateFileW(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  ::WriteFile(file, "EVIL", 4, &written, nullptr);
  ::CloseHandle(file);

  EXPECT_TRUE(Import(chosen, "t1", "false|")) << ::testing::PrintToString(page->Log());
  EXPECT_EQ(script, ReadFileAt(book.Path() + "book_opf_files\\protocol.js"));
  EXPECT_TRUE(FilesIn(book.DataFolder()).empty());
}

// A NUL in the page's folder would end the path at the file before it: the copy would replace
// that file and the answer name a file that is not where the copy went.
TEST_F(PageBridgeE2e, ImportFolderWithANulShowsNoDialogAndAnswersFalse) {
  Start();
  book.Write("incoming/photo.jpg", "JPEG bytes");
  book.Write("victim/victim.txt", "VICTIM");
  Request(2, "ActionParam1 = \"1\"; ActionParam2 = \"" + FileUrl("victim/victim.txt") +
                 "\\u0000/\"; ActionParam3 = \"t2\";");
  const bool answered = page->WaitForLine("onResponseActionConfirmed|t2|false||0|0");
  EXPECT_TRUE(answered) << ::testing::PrintToString(page->Log());
  if (const HWND dialog = launcher->WaitForOpenDialog(answered ? 500 : 100)) {
    ADD_FAILURE() << "the dialog was shown";
    ChooseFile(dialog, book.Path() + "incoming\\photo.jpg");
    page->WaitForLine("onResponseActionConfirmed|t2|true|photo.jpg|0|0");
  }
  EXPECT_EQ("VICTIM", ReadFileAt(book.Path() + "victim\\victim.txt"));
}

TEST_F(PageBridgeE2e, ResourceWithANulIsReportedMissing) {
  Start();
  book.Write("book_opf_files/intro.pwvnone", "x");
  Request(1, "ActionParam1 = \"2\"; ActionParam2 = \"" + FileUrl("book_opf_files/intro.pwvnone") + "\\u0000.exe\";");
  const auto box = launcher->WaitForMessageBox(10000);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Resource does not exist.", box->text);
  PressOk(box->window);
}

// The answer follows the copy: a copy that fails over an earlier import of the same name leaves
// the earlier file there, and the reader's new one is missing.
TEST_F(PageBridgeE2e, FailedCopyOverAnEarlierImportAnswersFalse) {
  Start();
  book.Write("incoming/photo.jpg", "FIRST");
  ASSERT_TRUE(Import(book.Path() + "incoming\\photo.jpg", "t3", "true|photo.jpg"))
      << ::testing::PrintToString(page->Log());
  book.Write("incoming/photo.jpg", "SECOND");
  // Another program holds the stored file open without sharing.
  HANDLE held = ::CreateFileA((book.DataFolder() + "photo.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_TRUE(Import(book.Path() + "incoming\\photo.jpg", "t4", "false|"))
      << ::testing::PrintToString(page->Log());
  ::CloseHandle(held);
  EXPECT_EQ("FIRST", ReadFileAt(book.DataFolder() + "photo.jpg"));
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
  EXPECT_EQ((std::vector<std::string>{"77", "fr"}), AnswerMessageBoxes(*launcher, 2));
  EXPECT_EQ(1, Count("flipToPage|3"));
}

}  // namespace
