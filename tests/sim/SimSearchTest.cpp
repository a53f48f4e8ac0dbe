// Searches of the simulated volume, which remembers the folders of its last searches: every form
// of a folder's name finds the same entries, and a search after any change of the tree sees it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "readerdata/FileHelpers.h"

namespace {

// The names a search of the pattern gives, in order; "!" + the error when it finds nothing.
std::vector<std::string> Names(const std::string& pattern) {
  platform::FindData data;
  platform::FindHandle search = platform::FindFirstFileA(pattern, data);
  if (!search.Valid()) return {"!" + std::to_string(platform::GetLastError())};
  std::vector<std::string> names;
  do names.push_back(data.cFileName);
  while (platform::FindNextFileA(search, data));
  EXPECT_TRUE(platform::FindClose(search));
  return names;
}

// Every folder below the root reached through searches, against the volume's own tree (neither
// enters a link).
std::vector<std::string> FoldersBySearch(const std::string& root) {
  TPathList list;
  ListFolders(list, root, true);
  return list;
}
std::vector<std::string> FoldersInTree(const std::string& root) {
  std::vector<std::string> folders;
  for (const auto& path : sim::ListTree(root))
    if (sim::IsFolder(path)) folders.push_back(path);
  return folders;
}

void MakeTree() {
  for (const char* path : {"C:\\R\\a\\x\\1", "C:\\R\\a\\x\\2", "C:\\R\\a\\y", "C:\\R\\b\\x", "C:\\Elsewhere\\e\\f"})
    sim::AddFolder(path);
}

TEST(SimSearch, EveryFormOfAFolderNameFindsItsEntries) {
  MakeTree();
  const std::vector<std::string> ofX = {".", "..", "1", "2"};
  sim::AddLink("C:\\R\\link", "C:\\R\\a");
  // Each asked right after a search of a neighbouring folder, as a walk does.
  for (const std::string pattern :
       {"C:\\R\\a\\x\\*.*", "C:\\R\\A\\X\\*.*", "c:\\r\\a\\x\\*", "C:/R/a/x/*.*", "C:\\R\\a\\y\\..\\x\\*.*",
        "C:\\R\\a\\.\\x\\*.*", "C:\\R\\a\\\\x\\*.*", "C:\\R\\link\\x\\*.*", "C:\\R\\a\\x\\*.*"}) {
    SCOPED_TRACE(pattern);
    Names("C:\\R\\a\\y\\*.*");
    EXPECT_EQ(Names(pattern), ofX);
    EXPECT_EQ(Names("C:\\R\\a\\*.*"), (std::vector<std::string>{".", "..", "x", "y"}));
  }
  EXPECT_EQ(Names("C:\\R\\link\\*.*"), (std::vector<std::string>{".", "..", "x", "y"}));
  EXPECT_EQ(Names("C:\\R\\a\\x\\1\\*.*"), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(Names("C:\\R\\a\\x\\3\\*.*"), (std::vector<std::string>{"!3"}));
  EXPECT_EQ(Names("C:\\R\\a\\x\\3"), (std::vector<std::string>{"!2"}));
  sim::AddFile("C:\\R\\a\\x\\file", "content");
  EXPECT_EQ(Names("C:\\R\\a\\x\\file\\*.*"), (std::vector<std::string>{"!3"}));
}

TEST(SimSearch, ASearchAfterAChangeOfTheTreeSeesIt) {
  using Names_ = std::vector<std::string>;
  // Each changes the folder searched last (or one above it), then searches it again.
  struct Change {
    const char* what;
    const char* folder;
    std::function<void()> make;
    Names_ after;
  };
  const Change changes[] = {
      {"nothing", "C:\\R\\a\\x", [] {}, {".", "..", "1", "2"}},
      {"a folder removed", "C:\\R\\a\\x\\2", [] { EXPECT_TRUE(platform::RemoveDirectoryA("C:\\R\\a\\x\\2")); },
       {"!3"}},
      {"the folder made again", "C:\\R\\a\\x\\2", [] { EXPECT_TRUE(platform::CreateDirectoryA("C:\\R\\a\\x\\2")); },
       {".", ".."}},
      {"a folder replaced by a file of its name", "C:\\R\\a\\x\\2",
       [] {
         EXPECT_TRUE(platform::RemoveDirectoryA("C:\\R\\a\\x\\2"));
         sim::AddFile("C:\\R\\a\\x\\2", "now a file");
       },
       {"!3"}},
      {"a tree removed and made again with another folder", "C:\\R\\a\\x",
       [] {
         DeleteFolderTree("C:\\R\\a\\x");
         sim::AddFolder("C:\\R\\a\\x\\3");
       },
       {".", "..", "3"}},
      {"a folder replaced by a link", "C:\\R\\a\\y",
       [] {
         DeleteFolderTree("C:\\R\\a\\y");
         sim::AddLink("C:\\R\\a\\y", "C:\\Elsewhere");
       },
       {".", "..", "e"}},
      {"a link led elsewhere", "C:\\R\\a\\y", [] { sim::AddLink("C:\\R\\a\\y", "C:\\Elsewhere\\e"); },
       {".", "..", "f"}},
      {"a link replaced by a folder", "C:\\R\\a\\y",
       [] {
         EXPECT_TRUE(platform::RemoveFolderLink("C:\\R\\a\\y"));
         sim::AddFolder("C:\\R\\a\\y\\new");
       },
       {".", "..", "new"}},
      {"a folder above removed", "C:\\R\\b\\x", [] { DeleteFolderTree("C:\\R\\b"); }, {"!3"}},
      {"a folder made deep below", "C:\\R\\a\\x\\3", [] { sim::AddFolder("C:\\R\\a\\x\\3\\2\\1"); },
       {".", "..", "2"}},
      {"a folder above turned into a file", "C:\\R\\a\\x\\3\\2", [] { sim::AddFile("C:\\R\\a\\x\\3", "file"); },
       {"!3"}},
  };
  MakeTree();
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    const std::string pattern = std::string(change.folder) + "\\*.*";
    // The volume now knows the folders of a whole walk, then those of this one.
    FoldersBySearch("C:\\R");
    Names(pattern);
    change.make();
    EXPECT_EQ(Names(pattern), change.after);
    EXPECT_EQ(FoldersBySearch("C:\\R"), FoldersInTree("C:\\R"));
  }
  EXPECT_EQ(FoldersBySearch("C:\\R"), (Names_{"C:\\R\\a", "C:\\R\\a\\x", "C:\\R\\a\\y", "C:\\R\\a\\y\\new"}));
}

TEST(SimSearch, SearchesLeftOpenAndClosedTwice) {
  MakeTree();
  platform::FindData outer, inner;
  platform::FindHandle a = platform::FindFirstFileA("C:\\R\\a\\*.*", outer);
  platform::FindHandle b = platform::FindFirstFileA("C:\\R\\b\\*.*", inner);
  ASSERT_TRUE(a.Valid() && b.Valid());
  const auto id = b.Value();
  EXPECT_TRUE(platform::FindClose(b));
  platform::FindHandle stale(id);
  EXPECT_FALSE(platform::FindNextFileA(stale, inner));
  EXPECT_EQ(platform::GetLastError(), 6u);  // ERROR_INVALID_HANDLE
  EXPECT_FALSE(platform::FindClose(stale));
  std::vector<std::string> rest;
  while (platform::FindNextFileA(a, outer)) rest.push_back(outer.cFileName);
  EXPECT_EQ(rest, (std::vector<std::string>{"..", "x", "y"}));
  EXPECT_EQ(platform::GetLastError(), 18u);  // ERROR_NO_MORE_FILES
}

}  // namespace
