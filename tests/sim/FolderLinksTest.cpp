// Links to folders (junctions, symbolic links) met by the file-system helpers: the clean-up
// removes a link itself and never what lies behind it, and no listing or search enters one.
#include <gtest/gtest.h>

#include <map>

#include "ReaderDataFixture.h"
#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"

namespace {

using namespace readerdatatest;

// kProbeName is the folder name the writable probe uses, as in the file-helper tests.
constexpr platform::DWORD kReadOnly = 0x01, kHidden = 0x02, kDir = 0x10;
const std::string kProbeName = "F1DB800F-E0FF-45C9-B98E-93C441BC7FCD";

// What a link may point at: another user's documents, with a read-only folder inside.
const std::string kVictim = "C:\\users\\victim\\Documents";
// The target tree holds a read-only folder and a read-only file, so any deleting or attribute
// clearing done through a link shows up in Contents.
void MakeVictim() {
  sim::AddFile(kVictim + "\\thesis.doc", "years of work");
  sim::AddFile(kVictim + "\\Photos\\1.jpg", "photo");
  sim::AddFolder(kVictim + "\\Kept", kDir | kReadOnly);
  sim::AddFile(kVictim + "\\Kept\\r.txt", "r", sim::kDefaultTime, 0x20 | kReadOnly);
}

// Every entry below the folder with its content and attributes.
std::map<std::string, std::pair<std::string, platform::DWORD>> Contents(const std::string& folder) {
  // The folder's own entry is added after the listing, so a change to the root's attributes counts
  // as a difference too.
  std::map<std::string, std::pair<std::string, platform::DWORD>> out;
  for (const auto& path : sim::ListTree(folder)) out[path] = {sim::FileContent(path), sim::Attributes(path)};
  out[folder] = {"", sim::Attributes(folder)};
  return out;
}

TEST(FolderLinks, DeleteFolderTreeRemovesLinksButNothingBehindThem) {
  struct Case {
    const char* label;
    void (*arrange)();
    const char* folder;                    // given to DeleteFolderTree
    std::vector<std::string> remaining;    // below C:\T afterwards
  };
  // Cases: a link inside the tree, a tree that is itself a link, a link to a link, a dangling
  // link, and a hidden link that is kept like a hidden folder, so C:\T stays.
  const Case cases[] = {
      {"a link inside the tree",
       [] {
         sim::AddFile("C:\\T\\own.txt", "own");
         sim::AddFile("C:\\T\\Sub\\own.txt", "own");
         sim::AddLink("C:\\T\\Sub\\ToVictim", kVictim);
       },
       "C:\\T", {}},
      {"the tree is a link", [] { sim::AddLink("C:\\T\\Probe", kVictim); }, "C:\\T\\Probe", {}},
      {"a link to a link", [] {
         sim::AddLink("C:\\Other\\Hop", kVictim);
         sim::AddLink("C:\\T\\Probe", "C:\\Other\\Hop");
       },
       "C:\\T\\Probe", {}},
      {"a link whose folder is gone", [] {
         sim::AddLink("C:\\T\\Sub\\Dangling", "C:\\Gone");
         sim::AddFile("C:\\T\\Sub\\own.txt", "own");
       },
       "C:\\T", {}},
      {"a hidden link is not visited, like a hidden folder",
       [] {
         sim::AddLink("C:\\T\\Hidden", kVictim);
         platform::SetFileAttributesA("C:\\T\\Hidden", kDir | kHidden);
         sim::AddFile("C:\\T\\own.txt", "own");
       },
       "C:\\T", {"C:\\T\\Hidden"}},
  };
  for (const auto& c : cases) {
    // The label names the case in any failure; Reset makes each case start from an empty volume.
    SCOPED_TRACE(c.label);
    sim::Reset();
    MakeVictim();
    sim::AddFolder("C:\\T");
    c.arrange();
    // A snapshot of the target, compared after the call, shows that nothing behind a link was
    // deleted or changed.
    const auto victim = Contents(kVictim);
    EXPECT_NO_THROW(DeleteFolderTree(c.folder));
    EXPECT_EQ(Contents(kVictim), victim);
    // When C:\T itself is deleted, C:\T exists only if something was left in it; otherwise the
    // removed folder is a link and its parent C:\T stays.
    if (std::string(c.folder) == "C:\\T") {
      EXPECT_EQ(sim::Exists("C:\\T"), !c.remaining.empty());
      EXPECT_EQ(sim::ListTree("C:\\T"), c.remaining);
    } else {
      EXPECT_FALSE(sim::Exists(c.folder));
      EXPECT_TRUE(sim::IsFolder("C:\\T"));
    }
  }
}

TEST(FolderLinks, DeleteFilesInLeavesLinksAndWhatIsBehindThem) {
  MakeVictim();
  sim::AddLink("C:\\T\\ToVictim", kVictim);
  sim::AddLink("C:\\T\\ToKept", kVictim + "\\Kept");
  sim::AddFile("C:\\T\\own.txt", "own");
  sim::AddLink("C:\\Linked", kVictim);
  const auto victim = Contents(kVictim);
  // Only own.txt goes: links to folders are not deleted as files, and calling on a link as root or
  // on a link inside the tree removes nothing behind it.
  DeleteFilesIn("C:\\T");
  DeleteFilesIn("C:\\Linked");
  DeleteFilesIn("C:\\T\\ToKept");
  EXPECT_EQ(Contents(kVictim), victim);
  EXPECT_EQ(sim::ListTree("C:\\T"), (std::vector<std::string>{"C:\\T\\ToKept", "C:\\T\\ToVictim"}));
}

TEST(FolderLinks, AProbeThatIsALinkIsRemovedWithoutWhatItPointsAt) {
  MakeVictim();
  // The link sits at the probe's name; it is removed as the probe would be, while the target and
  // keep.txt stay.
  sim::AddLink("C:\\Data\\" + kProbeName, kVictim);
  sim::AddFile("C:\\Data\\keep.txt", "keep");
  const auto victim = Contents(kVictim);
  EXPECT_TRUE(IsFolderWritable("C:\\Data"));
  EXPECT_EQ(Contents(kVictim), victim);
  EXPECT_EQ(sim::ListTree("C:\\Data"), std::vector<std::string>{"C:\\Data\\keep.txt"});
}

using FolderLinksReaderData = ReaderDataTest;

TEST_F(FolderLinksReaderData, ALinkPlantedAsTheAllUsersProbeIsRemovedWithoutWhatItPointsAt) {
  // Every local user may write below the all-users folder, the second candidate.
  MakeVictim();
  // AppData is made read-only, so GetCustomizedFolder moves on to the all-users folder, where the
  // link is placed at the probe name.
  sim::SetReadOnlyMedium("C:\\users\\reader\\AppData");
  const std::string customized = "C:\\ProgramData\\QuiroSys\\PWVantroViewer\\Customized";
  sim::AddLink(customized + "\\8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502", kVictim);
  const auto victim = Contents(kVictim);
  EXPECT_EQ(GetCustomizedFolder(), customized);
  EXPECT_EQ(Contents(kVictim), victim);
  EXPECT_TRUE(sim::ListTree(customized).empty());
}

TEST(FolderLinks, ListingsListALinkButNeverEnterIt) {
  MakeVictim();
  sim::AddFile("C:\\T\\a.txt", "a");
  sim::AddFile("C:\\T\\Sub\\b.txt", "b");
  sim::AddLink("C:\\T\\Sub\\ToVictim", kVictim);
  sim::AddLink("C:\\T\\Back", "C:\\T");
  TPathList folders;
  // Back points at C:\T itself; listing it without entering it keeps the walk from looping, and
  // nothing behind either link is listed.
  ListFolders(folders, "C:\\T", true);
  EXPECT_EQ(folders, (TPathList{"C:\\T\\Back", "C:\\T\\Sub", "C:\\T\\Sub\\ToVictim"}));
  TPathList files;
  ListFiles(files, "C:\\T", true);
  EXPECT_EQ(files, (TPathList{"C:\\T\\a.txt", "C:\\T\\Sub\\b.txt"}));
}

TEST(FolderLinks, ALinkNamedAsTheRootIsNotEnteredEither) {
  MakeVictim();
  sim::AddLink("C:\\Linked", kVictim);
  // Whatever the spelling of a root that is itself a link, flat or recursive, neither listing
  // returns anything.
  for (const char* root : {"C:\\Linked", "C:\\Linked\\", "C:/Linked/", "C:\\Linked\\\\"}) {
    for (const bool recursive : {false, true}) {
      TPathList list;
      ListFiles(list, root, recursive);
      ListFolders(list, root, recursive);
      EXPECT_TRUE(list.empty()) << root << " " << recursive << ": " << testing::PrintToString(list);
    }
  }
  // A real folder reached through a link on the way is listed as usual.
  TPathList list;
  // Photos is a real folder reached through the link and is listed as usual.
  ListFiles(list, "C:\\Linked\\Photos", false);
  EXPECT_EQ(list, TPathList{"C:\\Linked\\Photos\\1.jpg"});
}

using FlashStorageLinks = ReaderDataTest;

TEST_F(FlashStorageLinks, LinksPointingAtEachOtherAreNeverEntered) {
  sim::AddFolder(kSharedObjects + "\\A");
  sim::AddFolder(kSharedObjects + "\\B");
  // A and B link to each other; entering either link would bring the search back to folders it has
  // already read.
  sim::AddLink(kSharedObjects + "\\A\\toB", kSharedObjects + "\\B");
  sim::AddLink(kSharedObjects + "\\B\\toA", kSharedObjects + "\\A");
  sim::AddFolder(kSharedObjects + "\\Z\\localhost");
  // Counting from here means only the entries read by the search are counted.
  const auto before = sim::DirectoryEntriesRead();
  EXPECT_EQ(FindFlashLocalStorage(), kSharedObjects + "\\Z\\localhost");
  // ".", ".." and the entries of #SharedObjects, A, B and Z, each read once.
  EXPECT_EQ(sim::DirectoryEntriesRead() - before, 5u + 3u + 3u + 3u);
}

TEST_F(FlashStorageLinks, StorageBehindALinkIsNotFound) {
  sim::AddFolder("C:\\Elsewhere\\X\\localhost");
  // Storage that is reachable only through a link inside the shared-objects folder is not found.
  sim::AddLink(kSharedObjects + "\\Redirected", "C:\\Elsewhere");
  EXPECT_EQ(FindFlashLocalStorage(), "");
  sim::Reset();
  // Reset clears what the fixture arranged, so SetUp runs again before the shared-objects folder
  // itself is made a link.
  SetUp();
  sim::AddFolder("C:\\Elsewhere\\X\\localhost");
  sim::AddLink(kSharedObjects, "C:\\Elsewhere");
  EXPECT_EQ(FindFlashLocalStorage(), "");
}

}  // namespace
