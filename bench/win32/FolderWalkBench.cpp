// Cost of one walk over a large folder tree on the real file system (under Wine here): the walk
// the storage search makes on every searching pass while the player's storage is primed. Makes
// a tree of 20,020 folders in the temporary folder, walks it five times, prints the time of each
// walk and removes the tree.
//   folder_walk_bench.exe [FOLDERS_PER_SITE | --small]   (--small: 2 x 2 x 2 folders, one walk)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderListing.h"

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = argc > 1 && std::string(argv[1]) == "--small";
  const int tops = small ? 2 : 20;
  const int sites = small ? 2 : 20;
  const int leaves = small ? 2 : argc > 1 ? std::atoi(argv[1]) : 49;
  const int walks = small ? 1 : 5;
  const std::string root = GetTempDir() + "pwv-folder-walk-bench";
  DeleteFolderTree(root);
  auto start = std::chrono::steady_clock::now();
  int folders = 0;
  char name[64];
  platform::CreateDirectoryA(root);
  // 20 x 20 x 49 folders below the root, plus the 20 and the 400 above them.
  for (int a = 0; a < tops; ++a) {
    std::snprintf(name, sizeof name, "\\S%04d", a);
    const std::string top = root + name;
    folders += platform::CreateDirectoryA(top);
    for (int b = 0; b < sites; ++b) {
      std::snprintf(name, sizeof name, "\\site%02d.example", b);
      const std::string site = top + name;
      folders += platform::CreateDirectoryA(site);
      for (int c = 0; c < leaves; ++c) {
        std::snprintf(name, sizeof name, "\\movie%02d.swf", c);
        folders += platform::CreateDirectoryA(site + name);
      }
    }
  }
  std::printf("%d folders made in %.0f ms\n", folders, Ms(start));
  for (int round = 0; round < walks; ++round) {
    int seen = 0;
    start = std::chrono::steady_clock::now();
    readerdata::WalkFolders(root, [&](const std::string&, const std::string&) { return ++seen, true; });
    std::printf("walk %d: %d folders in %.0f ms\n", round + 1, seen, Ms(start));
    std::fflush(stdout);
  }
  start = std::chrono::steady_clock::now();
  DeleteFolderTree(root);
  std::printf("tree removed in %.0f ms\n", Ms(start));
}
