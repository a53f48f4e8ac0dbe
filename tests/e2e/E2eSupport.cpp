/*
 * Gives the end-to-end tests scoped fixtures and outside observers around the launcher. Each
 * fixture class changes one piece of machine state in its constructor: a scratch book folder with
 * the launcher copied in, a registry server entry, the player's storage folder, or a per-user book
 * folder. Its destructor undoes that change, so tests hold the fixtures as locals. LauncherProcess
 * starts the launcher from its own folder and polls its top-level windows with EnumWindows through
 * the shared EnumState filter; its waiting methods loop on the tick count and return early once
 * the process has ended. Free functions then act on what was found: they press OK, type into the
 * open dialog, or read a system menu by hooking the launcher's thread with a probe library that
 * writes a report file.
 */
#include "E2eSupport.h"

#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "support/TestFiles.h"

namespace e2e {
namespace {

// CLSID under which PlayerRegistration registers its server file; it is passed as is, braces
// included.
constexpr char kPlayerClassId[] = "{D27CDB6E-AE6D-11cf-96B8-444553540000}";

// Turns every forward slash into a backslash in the by-value copy, e.g. "a/b\c" becomes "a\b\c".
std::string Backslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Creates each folder along a backslash path, shallowest first, by calling CreateDirectoryA on
// every prefix that ends just before a backslash and on the whole path. Starting at index 3 skips
// a drive root such as "C:\". For "C:\a\b" it creates "C:\a" and then "C:\a\b". Failures for
// folders already there are ignored, so repeated calls change nothing.
void MakeFolders(const std::string& path) {
  for (size_t i = 3; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '\\') ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

std::string ClassName(HWND window) {
  // Zeroed so that a failed call yields an empty name; longer names are cut to the buffer.
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

std::string WindowTextA(HWND window) {
  char text[1024] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// Filter and result shared with CollectWindow through the LPARAM of EnumWindows: windows of
// processId whose class matches are appended to found, in enumeration order.
struct EnumState {
  DWORD processId;
  std::string className;  // empty: any class but message boxes
  std::vector<HWND> found;
  // When true, windows not shown yet also count; WaitForWindow sets it, while VisibleWindows
  // leaves it false.
  bool hiddenToo = false;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  auto& state = *reinterpret_cast<EnumState*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  // Returning TRUE keeps EnumWindows going, so a skipped window only drops out of the results.
  if (owner != state.processId || (!state.hiddenToo && !::IsWindowVisible(window))) return TRUE;
  const std::string name = ClassName(window);
  // An empty className takes every class except the message-box class "#32770"; otherwise the
  // class must match exactly, case included.
  if (state.className.empty() ? name != "#32770" : name == state.className) state.found.push_back(window);
  return TRUE;
}

// Gathers the non-empty texts of Static children, compared case-insensitively; EnumChildWindows
// also visits grandchildren.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  auto& texts = *reinterpret_cast<std::vector<std::string>*>(param);
  if (_stricmp(ClassName(child).c_str(), "Static") == 0) {
    const std::string text = WindowTextA(child);
    if (!text.empty()) texts.push_back(text);
  }
  return TRUE;
}

MessageBoxSeen ReadMessageBox(HWND box) {
  MessageBoxSeen seen;
  seen.window = box;
  seen.caption = WindowTextA(box);
  std::vector<std::string> texts;
  ::EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
  // The first non-empty Static text is taken as the message; a box with none leaves text empty.
  if (!texts.empty()) seen.text = texts.front();
  return seen;
}

// Folders named "localhost" below root, in listing order, depth first.
void FindLocalhost(const std::string& root, std::vector<std::string>& found) {
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((root + "\\*").c_str(), &data);
  // A missing or unreadable root just adds nothing.
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    // Files and the "." and ".." entries are skipped. Every other folder is searched, including
    // one named localhost, so nested matches follow their parent in found.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == "." || name == "..") continue;
    if (_stricmp(name.c_str(), "localhost") == 0) found.push_back(root + "\\" + name);
    FindLocalhost(root + "\\" + name, found);
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
}

}  // namespace

std::string WindowsPath(const std::string& buildPath) {
  // A path starting with "/" is placed on drive Z:, e.g. "/tmp/b.exe" becomes "Z:\tmp\b.exe"; any
  // other path only has its slashes turned.
  if (!buildPath.empty() && buildPath[0] == '/') return "Z:" + Backslashes(buildPath);
  return Backslashes(buildPath);
}
// The PWV_ macros are build paths that the build must define; each one is passed through
// WindowsPath.
std::string LauncherExe() { return WindowsPath(PWV_LAUNCHER_EXE); }
std::string StandinPlayer() { return WindowsPath(PWV_STANDIN_PLAYER); }
std::string MenuProbe() { return WindowsPath(PWV_MENU_PROBE); }
std::string SampleBook() { return WindowsPath(PWV_SAMPLE_BOOK); }

bool FileExistsAt(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES covers a missing path or one that cannot be queried; a folder does not
  // count as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExistsAt(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // Streams the whole file in binary; a file that cannot be opened yields an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

void CopyTree(const std::string& from, const std::string& to) {
  // The target is created first, so even an empty source gives an empty target folder. Files
  // overwrite existing ones (FALSE), and subfolders are copied recursively.
  MakeFolders(to);
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((from + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CopyTree(from + "\\" + name, to + "\\" + name);
    else
      ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
}

std::string ShellFolder(int csidl) {
  char path[MAX_PATH + 1] = {};
  // Throws rather than returning an empty path, since callers append subfolder names to the
  // result.
  if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, 0, path))) throw std::runtime_error("no shell folder");
  return path;
}

// --- BookFolder -----------------------------------------------------------------------------------

BookFolder::BookFolder() : path_(testsupport::ScratchFolder()) {
  // path_ is already set from ScratchFolder, so Exe() points into the scratch folder; any existing
  // copy there is overwritten.
  if (!::CopyFileA(LauncherExe().c_str(), Exe().c_str(), FALSE))
    throw std::runtime_error("cannot copy the launcher from " + LauncherExe());
}

// Removes the whole scratch folder, together with the launcher and every book file written into
// it.
BookFolder::~BookFolder() { testsupport::RemoveScratch(path_); }

void BookFolder::Write(const std::string& relative, const std::string& bytes) const {
  // relative is appended directly to path_, which ends with a backslash, e.g.
  // "book_opf_files/book.js" lands at path_ + "book_opf_files\book.js".
  testsupport::WriteTestFile(path_ + Backslashes(relative), bytes);
}

void BookFolder::WritePage(const std::string& titleLine, const std::string& variables) const {
  // Lines end in CRLF. The title line goes in head right before the script, and variables is
  // pasted there verbatim, so each variable line must carry its own line end.
  Write("pagewickvantro.html",
        "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n" + titleLine +
            "\r\n<script type=\"text/javascript\">\r\n" + variables +
            "</script>\r\n</head>\r\n<body></body>\r\n</html>\r\n");
}

void BookFolder::WriteBook(const std::string& titleLine, const std::string& bookId) const {
  // The page points the launcher at book.opf and book.html, which the next writes create beside
  // it.
  WritePage(titleLine, "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"book.html\";\r\n");
  Write("book.html", "<html><body>The book.</body></html>\r\n");
  // bookId goes verbatim into the bookid attribute of the package descriptor.
  Write("book.opf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<package>\r\n  <drm_enabled bookid=\"" +
                        bookId + "\"/>\r\n</package>\r\n");
  Write("book_opf_files/book.js", "var pages = 1;\r\n");
  // DataFolder ends with a backslash, which is cut off before MakeFolders, so the last level is
  // created only once.
  MakeFolders(DataFolder().substr(0, DataFolder().size() - 1));
}

// --- ServerRegistration ---------------------------------------------------------------------------

PlayerRegistration::PlayerRegistration(const std::string& playerFile)
    : ServerRegistration(kPlayerClassId, playerFile) {}

ServerRegistration::ServerRegistration(const std::string& clsid, const std::string& file)
    : classKey_("CLSID\\" + clsid), serverKey_("CLSID\\" + clsid + "\\InprocServer32") {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, classKey_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    hadClassKey_ = true;
    ::RegCloseKey(key);
  }
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, serverKey_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char value[1024] = {};
    // One byte less than the buffer, so a value stored without its terminating zero still ends in
    // one from the zeroed buffer.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS) {
      hadValue_ = true;
      oldValue_ = value;
    }
    ::RegCloseKey(key);
  }
  // An empty file means the class must look unregistered: only a default value that existed is
  // deleted, and the keys stay.
  if (file.empty()) {
    if (hadValue_ && ::RegOpenKeyExA(HKEY_CLASSES_ROOT, serverKey_.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      ::RegDeleteValueA(key, nullptr);
      ::RegCloseKey(key);
    }
    return;
  }
  // Creates the CLSID and InprocServer32 keys as needed and sets the default value to file; the
  // size includes the terminating zero.
  if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, serverKey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot register " + file);
  ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                   static_cast<DWORD>(file.size() + 1));
  ::RegCloseKey(key);
}

ServerRegistration::~ServerRegistration() {
  // When the CLSID key did not exist before, both keys are removed, subkey first, because
  // RegDeleteKeyA does not delete a key that still has subkeys.
  if (!hadClassKey_) {
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, serverKey_.c_str());
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, classKey_.c_str());
    return;
  }
  HKEY key = nullptr;
  // Otherwise the old default value is put back, or deleted when there was none; if the key cannot
  // be opened, nothing is restored.
  if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, serverKey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    return;
  if (hadValue_)
    ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(oldValue_.c_str()),
                     static_cast<DWORD>(oldValue_.size() + 1));
  else
    ::RegDeleteValueA(key, nullptr);
  ::RegCloseKey(key);
}

// --- FlashStorage ---------------------------------------------------------------------------------

FlashStorage::FlashStorage() {
  // Uses the first localhost folder found under the storage root. Only when there is none is one
  // made under a test-owned PWVE2E subfolder.
  const std::string appData = ShellFolder(CSIDL_APPDATA);
  const std::string root = appData + "\\Macromedia\\Flash Player\\#SharedObjects";
  std::vector<std::string> found;
  FindLocalhost(root, found);
  if (!found.empty()) {
    folder_ = found.front() + "\\";
    return;
  }
  // Remove afterwards the highest folder that this makes.
  for (const std::string& candidate : {appData + "\\Macromedia", appData + "\\Macromedia\\Flash Player", root}) {
    // The candidates run from shallowest to deepest, so madeRoot_ becomes the highest missing
    // folder, and removing it takes the whole new tree along. For example, if the first candidate
    // exists but the second does not, madeRoot_ is the second.
    if (!FolderExistsAt(candidate)) {
      madeRoot_ = candidate;
      break;
    }
  }
  const std::string localhost = root + "\\PWVE2E\\localhost";
  // When all three candidates exist, only the test's own subfolder is new, and only that is
  // removed afterwards.
  if (madeRoot_.empty()) madeRoot_ = root + "\\PWVE2E";
  MakeFolders(localhost);
  folder_ = localhost + "\\";
}

FlashStorage::~FlashStorage() {
  // Only the files that were added or expected are deleted; other files in a reused folder are
  // left.
  for (const auto& name : files_) ::DeleteFileA((folder_ + name).c_str());
  // madeRoot_ is empty when an existing folder was reused.
  if (!madeRoot_.empty()) testsupport::RemoveScratch(madeRoot_);
}

void FlashStorage::AddFile(const std::string& name, const std::string& bytes) {
  testsupport::WriteTestFile(folder_ + name, bytes);
  files_.push_back(name);
}

// Names added here are deleted at destruction whether or not the launcher wrote them.
void FlashStorage::Expect(const std::string& name) { files_.push_back(name); }

// --- NoFlashStorage -------------------------------------------------------------------------------

NoFlashStorage::NoFlashStorage() {
  root_ = ShellFolder(CSIDL_APPDATA) + "\\Macromedia\\Flash Player\\#SharedObjects";
  // The aside name sits beside root_ in the same folder, so MoveFileA acts as a rename.
  aside_ = root_ + ".pwve2e-aside";
  // Put back what an interrupted run left aside.
  if (FolderExistsAt(aside_) && !FolderExistsAt(root_)) ::MoveFileA(aside_.c_str(), root_.c_str());
  // After any leftover is put back, an existing root is renamed aside; if the move fails, the
  // constructor throws and the test gets no fixture.
  if (FolderExistsAt(root_)) {
    moved_ = ::MoveFileA(root_.c_str(), aside_.c_str()) != FALSE;
    if (!moved_) throw std::runtime_error("cannot move the player's storage aside");
  }
}

NoFlashStorage::~NoFlashStorage() {
  // Removes whatever the test or the launcher created at root_ before the saved folder is renamed
  // back; if root_ was never moved, there is nothing to restore.
  testsupport::RemoveScratch(root_);
  if (moved_) ::MoveFileA(aside_.c_str(), root_.c_str());
}

// Makes the root, the test subfolder and localhost in one call.
void NoFlashStorage::MakeStorage() const { MakeFolders(root_ + "\\PWVE2E\\localhost"); }

// --- CustomizedFolder -----------------------------------------------------------------------------

CustomizedFolder::CustomizedFolder(const std::string& bookId) {
  // Nothing is created here; only the folder names are worked out.
  const std::string appData = ShellFolder(CSIDL_APPDATA);
  folder_ = appData + "\\QuiroSys\\PWVantroViewer\\Customized\\" + bookId + "\\";
  // If the top vendor folder under APPDATA is missing, everything the test makes from there down
  // is removed; otherwise only the book's folder is removed, e.g. for bookId "B1",
  // "...\Customized\B1\".
  removeRoot_ = FolderExistsAt(appData + "\\QuiroSys") ? folder_ : appData + "\\QuiroSys";
}

CustomizedFolder::~CustomizedFolder() { testsupport::RemoveScratch(removeRoot_); }

// --- LauncherProcess ------------------------------------------------------------------------------

LauncherProcess::LauncherProcess(const std::string& exe, const std::string& arguments) {
  // The exe is quoted so that a path with spaces stays one argument; arguments follow unquoted.
  std::string commandLine = "\"" + exe + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  // The working folder is the exe's own folder with its trailing backslash; an exe path without a
  // backslash gives an empty string.
  const std::string folder = exe.substr(0, exe.find_last_of('\\') + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // commandLine.data() gives a writable buffer, which CreateProcessA requires for its command
  // line.
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info_))
    throw std::runtime_error("cannot start " + exe);
}

LauncherProcess::~LauncherProcess() {
  // A process still running is ended with exit code 1 and given up to 5 s before both handles are
  // closed.
  if (Running()) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, 5000);
  }
  ::CloseHandle(info_.hThread);
  ::CloseHandle(info_.hProcess);
}

// A zero wait times out only while the process handle is unsignaled, that is, while the process
// runs.
bool LauncherProcess::Running() const { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

bool LauncherProcess::WaitForExit(DWORD milliseconds, DWORD& exitCode) {
  // Any result other than signaled, whether a timeout or a failed wait, ends the process; exitCode
  // is then left unchanged.
  if (::WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, 5000);
    return false;
  }
  ::GetExitCodeProcess(info_.hProcess, &exitCode);
  return true;
}

std::vector<HWND> LauncherProcess::VisibleWindows(const std::string& className) const {
  // hiddenToo keeps its default of false, so only shown windows count.
  EnumState state{info_.dwProcessId, className, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
  return state.found;
}

HWND LauncherProcess::WaitForWindow(const std::string& className, DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  // The do-while looks at least once, so a zero timeout still checks once.
  do {
    EnumState state{info_.dwProcessId, className, {}, true};
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    if (!state.found.empty()) return state.found.front();
    // A process that has ended cannot show the window, so the wait stops early.
    if (!Running()) return nullptr;
    ::Sleep(20);
  } while (::GetTickCount() - start < milliseconds);
  return nullptr;
}

std::optional<MessageBoxSeen> LauncherProcess::WaitForMessageBox(DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  do {
    // Only shown message boxes are found, by their class; the first in enumeration order is read.
    const auto boxes = VisibleWindows("#32770");
    if (!boxes.empty()) {
      ::Sleep(100);  // let the box finish building its controls
      return ReadMessageBox(boxes.front());
    }
    if (!Running()) return std::nullopt;
    ::Sleep(50);
  } while (::GetTickCount() - start < milliseconds);
  return std::nullopt;
}

HWND LauncherProcess::WaitForMainWindow(DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  do {
    // The largest one: the program's own application window may be visible too, at 1 x 1.
    HWND largest = nullptr;
    long largestArea = 0;
    // Picks the shown non-message-box window with the largest area, e.g. a 1 x 1 window (area 1)
    // loses to an 800 x 600 one (480000). A window of zero area is never picked, since its area
    // must exceed 0.
    for (HWND window : VisibleWindows("")) {
      RECT r{};
      ::GetWindowRect(window, &r);
      const long area = (r.right - r.left) * (r.bottom - r.top);
      if (area > largestArea) {
        largest = window;
        largestArea = area;
      }
    }
    if (largest) return largest;
    if (!Running()) return nullptr;
    ::Sleep(50);
  } while (::GetTickCount() - start < milliseconds);
  return nullptr;
}

HWND LauncherProcess::WaitForOpenDialog(DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  do {
    // A dialog counts as the open dialog only when it has the file-type combo, which tells it
    // apart from message boxes of the same class.
    for (HWND dialog : VisibleWindows("#32770"))
      if (::GetDlgItem(dialog, kOpenDialogFilterCombo)) {
        ::Sleep(200);  // let it finish filling its controls
        return dialog;
      }
    if (!Running()) return nullptr;
    ::Sleep(50);
  } while (::GetTickCount() - start < milliseconds);
  return nullptr;
}

bool LauncherProcess::WatchUntilExit(DWORD milliseconds, DWORD& exitCode, int& messageBoxes, int& windows) {
  std::set<HWND> boxesSeen, windowsSeen;
  const DWORD start = ::GetTickCount();
  // Polls every 20 ms while the process runs. Each box is pressed only the first time it is seen,
  // and PressOk blocks up to 5 s until that box goes.
  while (Running() && ::GetTickCount() - start < milliseconds) {
    for (HWND box : VisibleWindows("#32770")) {
      if (boxesSeen.insert(box).second) PressOk(box);
    }
    // Windows are counted by handle, so a window shown in several polls counts once.
    for (HWND window : VisibleWindows("")) windowsSeen.insert(window);
    ::Sleep(20);
  }
  messageBoxes = static_cast<int>(boxesSeen.size());
  windows = static_cast<int>(windowsSeen.size());
  // With a zero wait, a process still running at the timeout is ended and false is returned,
  // leaving exitCode unchanged.
  return WaitForExit(0, exitCode);
}

// --- Observing windows ----------------------------------------------------------------------------

std::vector<HWND> WindowsOfClass(const char* className) {
  std::vector<HWND> found;
  HWND window = nullptr;
  // FindWindowExA with a null parent walks the top-level windows after the previous one, so each
  // pass resumes where the last one stopped.
  while ((window = ::FindWindowExA(nullptr, window, className, nullptr)) != nullptr)
    if (::IsWindowVisible(window)) found.push_back(window);
  return found;
}

// WM_SETTEXT is sent, so the name is in the combo before the Open press is posted; the posted
// press is handled by the dialog's own thread without blocking here.
void ChooseFile(HWND openDialog, const std::string& path) {
  ::SendMessageA(::GetDlgItem(openDialog, kOpenDialogFileNameCombo), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageA(openDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(openDialog, IDOK)));
}

// Wide variant, for paths that the ANSI code page cannot hold.
void ChooseFile(HWND openDialog, const std::wstring& path) {
  ::SendMessageW(::GetDlgItem(openDialog, kOpenDialogFileNameCombo), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageW(openDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(openDialog, IDOK)));
}

void PressOk(HWND box) {
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
  // After the OK press is posted, this waits up to 5 s for the box to be destroyed or hidden, and
  // it returns either way.
  const DWORD start = ::GetTickCount();
  while (::IsWindow(box) && ::IsWindowVisible(box) && ::GetTickCount() - start < 5000) ::Sleep(20);
}

std::vector<std::string> AnswerMessageBoxes(const LauncherProcess& launcher, size_t count) {
  std::vector<std::string> texts;
  while (texts.size() < count) {
    const auto box = launcher.WaitForMessageBox(10000);
    // Stops early when a box does not come within 10 s or the launcher has ended.
    if (!box) break;
    texts.push_back(box->text);
    PressOk(box->window);
  }
  return texts;
}

std::vector<MenuItemSeen> ReadSystemMenu(HWND window) {
  DWORD processId = 0;
  // The hook must go on the thread that owns the window, so that thread's id is taken along with
  // the process id.
  const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
  char temp[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, temp);
  // The report name carries the process id, e.g. process 1234 gives "pwv-menuprobe-1234.txt" in
  // the temp folder. A leftover report is deleted first so that an old one is not read.
  const std::string report = std::string(temp) + "pwv-menuprobe-" + std::to_string(processId) + ".txt";
  ::DeleteFileA(report.c_str());

  HMODULE probe = ::LoadLibraryA(MenuProbe().c_str());
  if (!probe) throw std::runtime_error("cannot load the menu probe " + MenuProbe());
  // The double cast through void* turns the FARPROC into a HOOKPROC.
  auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(probe, "MenuProbeHook")));
  // A WH_GETMESSAGE hook on that thread runs the probe inside the launcher's process whenever the
  // thread retrieves a message, such as the registered message posted next.
  HHOOK installed = hook ? ::SetWindowsHookExA(WH_GETMESSAGE, hook, probe, threadId) : nullptr;
  if (!installed) {
    ::FreeLibrary(probe);
    throw std::runtime_error("cannot hook the launcher's thread");
  }
  ::PostMessageA(window, ::RegisterWindowMessageA("PwvMenuProbe"), 0, 0);
  // Waits up to 5 s for the report; if none comes, the read below yields nothing and an empty list
  // is returned.
  const DWORD start = ::GetTickCount();
  while (!FileExistsAt(report) && ::GetTickCount() - start < 5000) ::Sleep(50);
  ::UnhookWindowsHookEx(installed);
  ::FreeLibrary(probe);

  std::vector<MenuItemSeen> items;
  std::istringstream lines(ReadFileAt(report));
  ::DeleteFileA(report.c_str());
  // Each line is id|flag|text, where a flag of "S" marks a separator, e.g. "7|S|" gives id 7, a
  // separator and an empty text; lines without two bars are skipped.
  for (std::string line; std::getline(lines, line);) {
    // Drops the CR left by CRLF line ends, since getline splits on LF only.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find('|');
    const size_t second = line.find('|', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    MenuItemSeen item;
    // std::stoul throws on an id that does not start with a number.
    item.id = static_cast<unsigned>(std::stoul(line.substr(0, first)));
    item.separator = line.substr(first + 1, second - first - 1) == "S";
    item.text = line.substr(second + 1);
    items.push_back(item);
  }
  return items;
}

std::u16string WindowCaption(HWND window) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  // wchar_t is 16-bit on Windows, so the buffer is reinterpreted as UTF-16 without conversion.
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}


HWND WaitForNewWindow(const char* className, const std::vector<HWND>& before, DWORD milliseconds) {
  HWND found = nullptr;
  // Scans until a window of the class shows that is not in before; when one pass finds several new
  // ones, the last of them is kept.
  WaitFor(
      [&] {
        for (HWND w : WindowsOfClass(className))
          if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
        return found != nullptr;
      },
      milliseconds);
  return found;
}

WindowProcess::WindowProcess(HWND window) {
  DWORD id = 0;
  ::GetWindowThreadProcessId(window, &id);
  // Only the rights to wait and to terminate are asked for. A failed open leaves handle_ null; the
  // destructor then does nothing, and EndsWithin returns false.
  handle_ = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
}

WindowProcess::~WindowProcess() {
  // A process still running at destruction is ended with exit code 1.
  if (handle_ && ::WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) ::TerminateProcess(handle_, 1);
  if (handle_) ::CloseHandle(handle_);
}

bool WindowProcess::EndsWithin(DWORD milliseconds) const {
  return handle_ && ::WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace e2e
