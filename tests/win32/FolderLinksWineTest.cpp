// Links to folders on the real disk: host symbolic links made on the Linux side, which Wine shows
// as folders with the reparse-point attribute (0x410). The clean-up never deletes what lies behind
// a link, and no listing or search enters one.
//
// Wine 8 opens a host symbolic link as the folder it points to, even with
// FILE_FLAG_OPEN_REPARSE_POINT (the handle's attributes are 0x10, no reparse tag can be read).
// RemoveDirectoryA, a handle opened with FILE_FLAG_DELETE_ON_CLOSE and a delete disposition all act
// on that folder (an empty one is removed, the link stays dangling), MoveFileA moves the folder, and
// DeleteFileA refuses (error 5). No Windows call removes the link itself there, so under Wine the
// link stays, and these tests check what it points to. (A host link to a file is not seen as a link
// at all: it shows as a plain file, and DeleteFileA deletes the file it points to.)
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/FileSystem.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"
#include "support/TestFiles.h"

namespace {

using testsupport::ReadTestFile;

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Wine's name of a Windows path on the Linux side; empty when not under Wine.
std::string UnixPath(const std::string& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  const std::wstring wide(path.begin(), path.end());
  char* unix = toUnix(wide.c_str());
  if (!unix) return {};
  std::string out = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return out;
}

// Runs a Linux program (Wine starts one given by its Linux path) and waits until done() holds.
bool RunOnHost(const std::string& commandLine, bool (*done)(const std::string&), const std::string& path) {
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  for (int i = 0; i < 100 && !done(path); ++i) ::Sleep(50);
  return done(path);
}

// A symbolic link made on the Linux side (as a user or another program could), removed there again.
class HostLink {
public:
  HostLink(const std::string& link, const std::string& target) : unixLink_(UnixPath(link)), link_(link) {
    const std::string unixTarget = UnixPath(target);
    made_ = !unixLink_.empty() && !unixTarget.empty() &&
            RunOnHost("/bin/ln -s \"" + unixTarget + "\" \"" + unixLink_ + "\"",
                      [](const std::string& p) { return Exists(p); }, link);
  }
  ~HostLink() {
    if (made_) RunOnHost("/bin/rm -f \"" + unixLink_ + "\"", [](const std::string& p) { return !Exists(p); }, link_);
  }
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;
  bool Made() const { return made_; }

private:
  std::string unixLink_;
  std::string link_;
  bool made_ = false;
};

class FolderLinksOnDisk : public testing::Test {
protected:
  std::string dir;     // ends with "\"
  std::string victim;  // what links point at: files, a subfolder and an empty folder

  void SetUp() override {
    dir = testsupport::ScratchFolder();
    victim = dir + "Victim";
    testsupport::WriteTestFile(victim + "\\thesis.doc", "years of work");
    testsupport::WriteTestFile(victim + "\\Photos\\1.jpg", "photo");
    ::CreateDirectoryA((victim + "\\Empty").c_str(), nullptr);
  }
  void TearDown() override { testsupport::RemoveScratch(dir); }

  void ExpectVictimWhole() const {
    EXPECT_EQ(ReadTestFile(victim + "\\thesis.doc"), "years of work");
    EXPECT_EQ(ReadTestFile(victim + "\\Photos\\1.jpg"), "photo");
    EXPECT_TRUE(platform::DirectoryExists(victim + "\\Empty"));
  }
};

TEST_F(FolderLinksOnDisk, AHostLinkIsAFolderWithTheReparsePointAttribute) {
  HostLink link(dir + "Link", victim);
  ASSERT_TRUE(link.Made()) << "no host symbolic link (this test needs Wine)";
  EXPECT_EQ(::GetFileAttributesA((dir + "Link").c_str()), 0x410u);
}

TEST_F(FolderLinksOnDisk, RemoveFolderLinkNeverRemovesTheFolderBehind) {
  HostLink toEmpty(dir + "ToEmpty", victim + "\\Empty");
  HostLink toFull(dir + "ToFull", victim);
  ASSERT_TRUE(toEmpty.Made() && toFull.Made()) << "no host symbolic link (this test needs Wine)";
  // Wine opens the link as the folder behind it: the link stays, and so does that folder, even
  // an empty one (which RemoveDirectoryA on the link would take).
  EXPECT_FALSE(platform::RemoveFolderLink(dir + "ToEmpty"));
  EXPECT_FALSE(platform::RemoveFolderLink(dir + "ToFull"));
  ExpectVictimWhole();
  // Only links: a real folder, a file or nothing are left alone.
  EXPECT_FALSE(platform::RemoveFolderLink(victim + "\\Empty"));
  EXPECT_FALSE(platform::RemoveFolderLink(victim + "\\thesis.doc"));
  EXPECT_FALSE(platform::RemoveFolderLink(dir + "Missing"));
  ExpectVictimWhole();
}

TEST_F(FolderLinksOnDisk, DeleteFolderTreeLeavesWhatLinksPointAt) {
  testsupport::WriteTestFile(dir + "T\\own.txt", "own");
  testsupport::WriteTestFile(dir + "T\\Sub\\own.txt", "own");
  HostLink inside(dir + "T\\Sub\\ToVictim", victim);
  HostLink root(dir + "ToEmpty", victim + "\\Empty");
  ASSERT_TRUE(inside.Made() && root.Made()) << "no host symbolic link (this test needs Wine)";
  EXPECT_NO_THROW(DeleteFolderTree(dir + "T"));
  EXPECT_NO_THROW(DeleteFolderTree(dir + "ToEmpty"));
  ExpectVictimWhole();
  // The tree's own files went; the link stays under Wine, and with it the folders that hold it.
  EXPECT_FALSE(Exists(dir + "T\\own.txt"));
  EXPECT_FALSE(Exists(dir + "T\\Sub\\own.txt"));
}

TEST_F(FolderLinksOnDisk, AProbeFolderThatIsALinkKeepsWhatItPointsAt) {
  // A link named like the probe inside the book's data folder: the close probes that folder.
  const std::string data = dir + "Book\\resources\\_mydata_";
  testsupport::WriteTestFile(data + "\\BOOK_notes.sol", "notes");
  HostLink probe(data + "\\F1DB800F-E0FF-45C9-B98E-93C441BC7FCD", victim);
  ASSERT_TRUE(probe.Made()) << "no host symbolic link (this test needs Wine)";
  EXPECT_TRUE(IsFolderWritable(dir + "Book\\files\\..\\resources\\_mydata_\\"));
  ExpectVictimWhole();
  EXPECT_EQ(ReadTestFile(data + "\\BOOK_notes.sol"), "notes");
}

TEST_F(FolderLinksOnDisk, ListingsListALinkButNeverEnterIt) {
  testsupport::WriteTestFile(dir + "T\\a.txt", "a");
  testsupport::WriteTestFile(dir + "T\\Sub\\b.txt", "b");
  HostLink toVictim(dir + "T\\Sub\\ToVictim", victim);
  HostLink back(dir + "T\\Back", dir + "T");
  HostLink rootLink(dir + "Linked", victim);
  ASSERT_TRUE(toVictim.Made() && back.Made() && rootLink.Made()) << "no host symbolic link (this test needs Wine)";
  TPathList folders;
  ListFolders(folders, dir + "T", true);
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()),
            (std::set<std::string>{dir + "T\\Back", dir + "T\\Sub", dir + "T\\Sub\\ToVictim"}));
  TPathList files;
  ListFiles(files, dir + "T", true);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
            (std::set<std::string>{dir + "T\\a.txt", dir + "T\\Sub\\b.txt"}));
  // Nor is a link that the caller names.
  for (const std::string& root : {dir + "Linked", dir + "Linked\\"}) {
    TPathList list;
    ListFiles(list, root, true);
    ListFolders(list, root, true);
    ListFiles(list, root, false);
    EXPECT_TRUE(list.empty()) << root << ": " << testing::PrintToString(list);
  }
}

TEST_F(FolderLinksOnDisk, TheStorageSearchDoesNotFollowLinks) {
  char appData[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  const std::string shared = std::string(appData) + "\\Macromedia\\Flash Player\\#SharedObjects";
  testsupport::RemoveScratch(shared);
  for (const char* level : {"\\Macromedia", "\\Macromedia\\Flash Player", "\\Macromedia\\Flash Player\\#SharedObjects",
                            "\\Macromedia\\Flash Player\\#SharedObjects\\A", "\\Macromedia\\Flash Player\\#SharedObjects\\B"})
    ::CreateDirectoryA((appData + std::string(level)).c_str(), nullptr);
  ::CreateDirectoryA((dir + "Elsewhere").c_str(), nullptr);
  ::CreateDirectoryA((dir + "Elsewhere\\localhost").c_str(), nullptr);
  {
    HostLink toB(shared + "\\A\\toB", shared + "\\B");
    HostLink toA(shared + "\\B\\toA", shared + "\\A");
    HostLink redirected(shared + "\\Redirected", dir + "Elsewhere");
    ASSERT_TRUE(toB.Made() && toA.Made() && redirected.Made()) << "no host symbolic link (this test needs Wine)";
    TPathList all;
    ListFolders(all, shared, true);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()),
              (std::set<std::string>{shared + "\\A", shared + "\\A\\toB", shared + "\\B", shared + "\\B\\toA",
                                     shared + "\\Redirected"}));
    EXPECT_EQ(FindFlashLocalStorage(), "");
  }
  testsupport::RemoveScratch(shared);
}

}  // namespace
