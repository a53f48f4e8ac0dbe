// Support for the end-to-end tests: a book laid out in a scratch folder with the real launcher
// beside its page, the player registration and the player's local storage of the test prefix,
// and the launcher process observed from outside (its windows, message boxes and system menu).
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A build path (a Linux path under Wine) as a Windows path: "/a/b" becomes "Z:\a\b".
std::string WindowsPath(const std::string& buildPath);
std::string LauncherExe();
std::string StandinPlayer();
std::string MenuProbe();
std::string SampleBook();

bool FileExistsAt(const std::string& path);
bool FolderExistsAt(const std::string& path);
std::string ReadFileAt(const std::string& path);
// Copies a folder tree (files and subfolders).
void CopyTree(const std::string& from, const std::string& to);
// Shell folder (CSIDL_APPDATA...) without a trailing "\".
std::string ShellFolder(int csidl);

// A scratch folder holding pagewickvantro.exe; the book's files are written beside it.
class BookFolder {
public:
  BookFolder();
  ~BookFolder();
  BookFolder(const BookFolder&) = delete;
  BookFolder& operator=(const BookFolder&) = delete;

  // Ends with "\".
  const std::string& Path() const { return path_; }
  std::string Exe() const { return path_ + "pagewickvantro.exe"; }
  std::string Page() const { return path_ + "pagewickvantro.html"; }
  // Writes a file relative to the folder ("/" or "\" separators).
  void Write(const std::string& relative, const std::string& bytes) const;
  // A complete small book: the page (with the given title line, which may be empty), the main
  // file, the package descriptor with the identity, the book's files folder and the data folder.
  void WriteBook(const std::string& titleLine, const std::string& bookId) const;
  // The launching page with these variable lines below the title line.
  void WritePage(const std::string& titleLine, const std::string& variables) const;
  std::string DataFolder() const { return path_ + "resources\\_mydata_\\"; }

private:
  std::string path_;
};

// An in-process server's registration (HKCR\CLSID\<clsid>\InprocServer32) set to a file or
// removed for the test's time; what was there before is put back afterwards.
class ServerRegistration {
public:
  // clsid with its braces; file empty: no registration.
  ServerRegistration(const std::string& clsid, const std::string& file);
  ~ServerRegistration();
  ServerRegistration(const ServerRegistration&) = delete;
  ServerRegistration& operator=(const ServerRegistration&) = delete;

private:
  std::string classKey_;
  std::string serverKey_;
  bool hadClassKey_ = false;
  bool hadValue_ = false;
  std::string oldValue_;
};

// The player control's registration ({D27CDB6E-...}).
class PlayerRegistration : public ServerRegistration {
public:
  // playerFile empty: no registration.
  explicit PlayerRegistration(const std::string& playerFile);
};

// The player's local storage folder ("localhost" below the #SharedObjects folder of
// APPDATA\Macromedia\Flash Player): the first one there, or a new one made for the test. Files the test adds or
// expects are removed afterwards, and so is what the test made.
class FlashStorage {
public:
  FlashStorage();
  ~FlashStorage();
  FlashStorage(const FlashStorage&) = delete;
  FlashStorage& operator=(const FlashStorage&) = delete;

  // Ends with "\".
  const std::string& Folder() const { return folder_; }
  void AddFile(const std::string& name, const std::string& bytes);
  // A file the launcher is expected to write there: removed afterwards.
  void Expect(const std::string& name);

private:
  std::string folder_;
  std::string madeRoot_;  // the folder tree made for the test, or empty
  std::vector<std::string> files_;
};

// No player storage for the test's time: the #SharedObjects folder of APPDATA\Macromedia\Flash
// Player is moved aside (and put back afterwards), so that a launcher primes the storage.
// MakeStorage then makes a "localhost" folder below it, as the player would.
class NoFlashStorage {
public:
  NoFlashStorage();
  ~NoFlashStorage();
  NoFlashStorage(const NoFlashStorage&) = delete;
  NoFlashStorage& operator=(const NoFlashStorage&) = delete;
  void MakeStorage() const;

private:
  std::string root_;
  std::string aside_;
  bool moved_ = false;
};

// The per-user Customized folder of one book, removed afterwards with what the test made above it.
class CustomizedFolder {
public:
  explicit CustomizedFolder(const std::string& bookId);
  ~CustomizedFolder();
  CustomizedFolder(const CustomizedFolder&) = delete;
  CustomizedFolder& operator=(const CustomizedFolder&) = delete;
  // Ends with "\".
  const std::string& Folder() const { return folder_; }

private:
  std::string folder_;
  std::string removeRoot_;
};

struct MessageBoxSeen {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};

struct MenuItemSeen {
  unsigned id = 0;
  bool separator = false;
  std::string text;
};

// A launcher started as the reader would: from the book's folder. Ended when still running at
// destruction.
class LauncherProcess {
public:
  LauncherProcess(const std::string& exe, const std::string& arguments = "");
  ~LauncherProcess();
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  // Waits for the end; false (and the process is ended) when it runs past the timeout.
  bool WaitForExit(DWORD milliseconds, DWORD& exitCode);
  // Visible top-level windows of the process, of the class (or of any class but message
  // boxes when className is empty).
  std::vector<HWND> VisibleWindows(const std::string& className) const;
  // The first top-level window of the process of the class, shown or not, that appears within
  // the timeout.
  HWND WaitForWindow(const std::string& className, DWORD milliseconds) const;
  // The first message box of the process that appears within the timeout.
  std::optional<MessageBoxSeen> WaitForMessageBox(DWORD milliseconds) const;
  // The launcher window (a visible top-level window that is not a message box).
  HWND WaitForMainWindow(DWORD milliseconds) const;
  // The file-open dialog of the process (a dialog with the file-type list), once it is filled.
  HWND WaitForOpenDialog(DWORD milliseconds = 10000) const;
  // Watches the process until it ends (or the timeout): every message box and visible window
  // that it shows meanwhile is counted.
  bool WatchUntilExit(DWORD milliseconds, DWORD& exitCode, int& messageBoxes, int& windows);

private:
  PROCESS_INFORMATION info_{};
};

// Waits until the condition holds; false at the timeout.
template <class F>
bool WaitFor(F condition, DWORD milliseconds = 10000) {
  const DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > milliseconds) return false;
    ::Sleep(50);
  }
  return true;
}

// Visible top-level windows of any process with this class.
std::vector<HWND> WindowsOfClass(const char* className);

// A window of the class that was not there before, once it shows; null on a timeout.
HWND WaitForNewWindow(const char* className, const std::vector<HWND>& before, DWORD milliseconds);

// The process of a window, ended at the test's end if it still runs.
class WindowProcess {
public:
  explicit WindowProcess(HWND window);
  ~WindowProcess();
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;
  bool EndsWithin(DWORD milliseconds) const;

private:
  HANDLE handle_ = nullptr;
};

// Control ids of the system's file-open dialog.
constexpr int kOpenDialogFilterCombo = 0x470;    // cmb1: the file types
constexpr int kOpenDialogFileNameCombo = 0x47C;  // cmb13: the file name

// Types the path into a file-open dialog and presses Open, as the reader would.
void ChooseFile(HWND openDialog, const std::string& path);
void ChooseFile(HWND openDialog, const std::wstring& path);
// Presses the OK button of a message box and waits until the box has gone.
void PressOk(HWND box);
// The texts of the next count message boxes of the launcher, each answered with OK as it comes;
// fewer when one did not come within 10 s.
std::vector<std::string> AnswerMessageBoxes(const LauncherProcess& launcher, size_t count);
// The system menu of a window of another process, read inside that process by the menu probe.
std::vector<MenuItemSeen> ReadSystemMenu(HWND window);
std::u16string WindowCaption(HWND window);

}  // namespace e2e
