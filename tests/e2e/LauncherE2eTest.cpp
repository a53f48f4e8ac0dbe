// The real pagewickvantro.exe started from a folder laid out as a book and observed from outside,
// as a reader would see it: its message boxes, its window, its system menu, its exit code and the
// reader's data it leaves behind.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using namespace e2e;

namespace {

constexpr DWORD kStartTimeout = 20000;
constexpr DWORD kExitTimeout = 20000;
constexpr char kPlayerMessage[] = "Adobe Flash Player 9 is required. Please install and launch again.";

// A run that must end on its own without showing anything.
void ExpectSilentRunEndingWithZero(LauncherProcess& launcher) {
  DWORD exitCode = 99;
  int boxes = 0, windows = 0;
  ASSERT_TRUE(launcher.WatchUntilExit(kExitTimeout, exitCode, boxes, windows)) << "still running";
  EXPECT_EQ(0u, exitCode);
  EXPECT_EQ(0, boxes);
  EXPECT_EQ(0, windows);
}

// A run that shows one information box with this text, ends when it is answered, shows nothing
// else and exits with 0.
void ExpectOnlyMessageThenZero(LauncherProcess& launcher, const std::string& text) {
  const auto box = launcher.WaitForMessageBox(kStartTimeout);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Information", box->caption);
  EXPECT_EQ(text, box->text);
  EXPECT_TRUE(launcher.VisibleWindows("").empty()) << "the launcher window is shown";
  PressOk(box->window);
  DWORD exitCode = 99;
  int boxes = 0, windows = 0;
  ASSERT_TRUE(launcher.WatchUntilExit(kExitTimeout, exitCode, boxes, windows)) << "still running";
  EXPECT_EQ(0u, exitCode);
  EXPECT_EQ(0, boxes) << "another message box followed";
  EXPECT_EQ(0, windows);
}

bool IsSeparator(const MenuItemSeen& item) { return item.separator; }

}  // namespace

TEST(LauncherE2e, WithoutLaunchingPageNothingIsShownWithOrWithoutPlayer) {
  for (const bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "player registered" : "no player");
    BookFolder book;
    PlayerRegistration player(registered ? StandinPlayer() : "");
    LauncherProcess launcher(book.Exe());
    ExpectSilentRunEndingWithZero(launcher);
  }
}

TEST(LauncherE2e, WithoutPlayerOnlyThePlayerMessageIsShown) {
  BookFolder book;
  // A page that would be reported as faulty if it were read.
  book.WritePage("<title>Never read</title>", "");
  PlayerRegistration player("");
  LauncherProcess launcher(book.Exe());
  ExpectOnlyMessageThenZero(launcher, kPlayerMessage);
}

TEST(LauncherE2e, FaultyPagesAreReportedWithTheFullPagePath) {
  struct Case {
    const char* name;
    void (*lay)(const BookFolder&);
  };
  const Case cases[] = {
      {"page without urlOfMain",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         b.WritePage("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\n");
       }},
      {"urlOfMain without the blanks",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         b.WritePage("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain=\"book.html\";\r\n");
       }},
      {"main file missing",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         ::DeleteFileA((b.Path() + "book.html").c_str());
       }},
      {"package descriptor missing",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         ::DeleteFileA((b.Path() + "book.opf").c_str());
       }},
      {"descriptor without a bookid",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         b.Write("book.opf", "<package><drm_enabled/></package>");
       }},
      {"descriptor that is not XML",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         b.Write("book.opf", "not xml at all");
       }},
      {"absolute urlOfMain",
       [](const BookFolder& b) {
         b.WriteBook("<title>T</title>", "id1");
         b.WritePage("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"" + b.Path() +
                                             "book.html\";\r\n");
       }},
  };
  PlayerRegistration player(StandinPlayer());
  FlashStorage storage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BookFolder book;
    c.lay(book);
    LauncherProcess launcher(book.Exe());
    ExpectOnlyMessageThenZero(launcher, "There are some errors in " + book.Page() + ".");
  }
}

TEST(LauncherE2e, PageLockedByAnotherProcessEndsSilentlyWithZero) {
  PlayerRegistration player(StandinPlayer());
  FlashStorage storage;
  BookFolder book;
  book.WriteBook("<title>Locked</title>", "pwve2elock");
  HANDLE lock = ::CreateFileA(book.Page().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, lock);
  {
    LauncherProcess launcher(book.Exe());
    ExpectSilentRunEndingWithZero(launcher);
  }
  ::CloseHandle(lock);
  // The page was never read as a book: nothing was saved for it, not even the data folder.
  EXPECT_FALSE(FolderExistsAt(book.Path().substr(0, 3) + "resources\\_mydata_")) << "a data folder at the drive's root";
}

TEST(LauncherE2e, OpenBookFillsWorkAreaAnswersMessagesAndSavesReaderDataAtClose) {
  const std::string bookId = "pwve2e01";
  PlayerRegistration player(StandinPlayer());
  FlashStorage storage;
  CustomizedFolder customized(bookId);
  BookFolder book;
  // Title: an en dash (in the ANSI code page) and an omega (outside it), in UTF-8.
  book.WriteBook("<title>E2E Book \xE2\x80\x93 \xCE\xA9</title>", bookId);
  storage.AddFile(bookId + "_notes.sol", "notes from the movie");
  storage.AddFile("otherbook_notes.sol", "not this book's");
  book.Write("resources/_mydata_/" + bookId + "_saved.sol", "saved by an earlier run");
  storage.Expect(bookId + "_saved.sol");

  LauncherProcess launcher(book.Exe());
  const HWND window = launcher.WaitForMainWindow(kStartTimeout);
  ASSERT_NE(nullptr, window) << "no launcher window";

  // The reader's stored data went into the player's storage before the page was loaded.
  EXPECT_EQ("saved by an earlier run", ReadFileAt(storage.Folder() + bookId + "_saved.sol"));

  EXPECT_EQ(u"E2E Book \u2013 \u03A9", WindowCaption(window));
  RECT workArea{}, bounds{};
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
  ASSERT_TRUE(::GetWindowRect(window, &bounds));
  EXPECT_EQ(workArea.left, bounds.left);
  EXPECT_EQ(workArea.top, bounds.top);
  EXPECT_EQ(workArea.right, bounds.right);
  EXPECT_EQ(workArea.bottom, bounds.bottom);

  // "About Us" and a separator stand before the menu's last item: "Close" on Windows, Wine's
  // own "About Wine" entry here.
  const auto menu = ReadSystemMenu(window);
  ASSERT_GE(menu.size(), 3u);
  const size_t n = menu.size() - 2;  // the item count before the two were added
  EXPECT_EQ(1526u, menu[n - 1].id);
  EXPECT_EQ("About Us", menu[n - 1].text);
  EXPECT_FALSE(menu[n - 1].separator);
  EXPECT_TRUE(IsSeparator(menu[n]));
  EXPECT_NE(1526u, menu[n + 1].id);
  EXPECT_EQ(1, std::count_if(menu.begin(), menu.end(), [](const MenuItemSeen& i) { return i.id == 1526; }));

  // Minimised, then raised by WM_USER + 108 from another program.
  ::ShowWindow(window, SW_MINIMIZE);
  for (int i = 0; i < 50 && !::IsIconic(window); ++i) ::Sleep(20);
  ASSERT_TRUE(::IsIconic(window));
  DWORD_PTR answer = 0;
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 108, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  for (int i = 0; i < 50 && ::IsIconic(window); ++i) ::Sleep(20);
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_TRUE(::IsWindowVisible(window));

  // The window ran without a document in the browser (Wine has no HTML engine): no error box.
  ::Sleep(1200);  // a few ticks of the page polling
  EXPECT_TRUE(launcher.VisibleWindows("#32770").empty()) << "an error box is shown";

  ::PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher.WaitForExit(kExitTimeout, exitCode)) << "still running after WM_CLOSE";
  EXPECT_EQ(0u, exitCode);

  // Saved at close: the book's files from the player's storage, into the book's data folder and
  // the per-user Customized folder; another book's files stay where they are.
  EXPECT_EQ("notes from the movie", ReadFileAt(book.DataFolder() + bookId + "_notes.sol"));
  EXPECT_EQ("notes from the movie", ReadFileAt(customized.Folder() + bookId + "_notes.sol"));
  EXPECT_EQ("saved by an earlier run", ReadFileAt(customized.Folder() + bookId + "_saved.sol"));
  EXPECT_FALSE(FileExistsAt(book.DataFolder() + "otherbook_notes.sol"));
  EXPECT_FALSE(FileExistsAt(customized.Folder() + "otherbook_notes.sol"));
}

TEST(LauncherE2e, BringToFrontRequestWhilePrimingStillRunsTheBook) {
  const std::string bookId = "pwve2e03";
  PlayerRegistration player(StandinPlayer());
  NoFlashStorage storage;
  CustomizedFolder customized(bookId);
  BookFolder book;
  book.WriteBook("<title>Primed</title>", bookId);
  LauncherProcess launcher(book.Exe());

  // Without storage the launcher primes it before showing its window, and processes its messages
  // meanwhile: another program asks for the window then.
  const HWND window = launcher.WaitForWindow("PwvForm", kStartTimeout);
  ASSERT_NE(nullptr, window) << "no launcher window";
  EXPECT_FALSE(::IsWindowVisible(window));
  DWORD_PTR answer = 0;
  ASSERT_TRUE(::SendMessageTimeoutA(window, WM_USER + 108, 0, 0, SMTO_NORMAL, 15000, &answer))
      << "not answered while the book was being opened";
  // The player made its storage: priming ends, and the book runs.
  storage.MakeStorage();
  EXPECT_EQ(window, launcher.WaitForMainWindow(kStartTimeout));
  ::Sleep(1500);
  ASSERT_TRUE(launcher.Running()) << "the book stopped";
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_TRUE(::IsWindowEnabled(window));
  EXPECT_EQ(u"Primed", WindowCaption(window));
  EXPECT_TRUE(launcher.VisibleWindows("#32770").empty()) << "a message box is shown";

  ::PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher.WaitForExit(kExitTimeout, exitCode)) << "still running after WM_CLOSE";
  EXPECT_EQ(0u, exitCode);
}

TEST(LauncherE2e, PageWithoutTitleGivesTheDefaultCaption) {
  PlayerRegistration player(StandinPlayer());
  FlashStorage storage;
  CustomizedFolder customized("pwve2e02");
  BookFolder book;
  book.WriteBook("", "pwve2e02");
  LauncherProcess launcher(book.Exe());
  const HWND window = launcher.WaitForMainWindow(kStartTimeout);
  ASSERT_NE(nullptr, window) << "no launcher window";
  EXPECT_EQ(u"Pagewick Vantro", WindowCaption(window));
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher.WaitForExit(kExitTimeout, exitCode));
  EXPECT_EQ(0u, exitCode);
}

TEST(LauncherE2e, SampleBookOpensWithItsTitle) {
  PlayerRegistration player(StandinPlayer());
  FlashStorage storage;
  CustomizedFolder customized("pwvsample01");
  BookFolder book;
  CopyTree(SampleBook(), book.Path().substr(0, book.Path().size() - 1));
  LauncherProcess launcher(book.Exe(), "/pn=2");
  const HWND window = launcher.WaitForMainWindow(kStartTimeout);
  ASSERT_NE(nullptr, window) << "no launcher window";
  EXPECT_EQ(u"Pagewick Vantro Sample Book", WindowCaption(window));
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 99;
  ASSERT_TRUE(launcher.WaitForExit(kExitTimeout, exitCode));
  EXPECT_EQ(0u, exitCode);
  EXPECT_TRUE(FileExistsAt(book.Path() + "resources\\_mydata_\\readme.txt"));
}
