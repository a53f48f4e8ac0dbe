// Cost of finding the player's storage folder in a large shared-objects tree: the search that
// stops at the first "localhost" folder beside a full listing of the tree followed by a walk
// over the list, once and over one priming run of 600 passes; the priming run that searches only
// after a change (or at a guard that backs off) beside the same loop searching on every pass;
// and the number of full walks a priming run makes when nothing changes (a count, the same on
// any machine). Runs on the simulated volume and prints the directory entries read and the time
// taken.
//   sharedobjects_bench [--small]   (--small: a tree of a few dozen folders, for a quick run)
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimProcess.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"

namespace {

const std::string kRoot = "C:\\users\\reader\\AppData\\Roaming\\Macromedia\\Flash Player\\#SharedObjects";

struct TreeSize {
  int tops, sites, movies;
};
// 50 x 40 x 49 folders below the root, plus the 50 and the 2000 above them: 100,050.
constexpr TreeSize kFullTree{50, 40, 49};
constexpr TreeSize kSmallTree{3, 3, 3};
TreeSize treeSize = kFullTree;

int BuildTree() {
  int folders = 0;
  char name[64];
  for (int a = 0; a < treeSize.tops; ++a) {
    std::snprintf(name, sizeof name, "\\S%04d", a);
    const std::string top = kRoot + name;
    sim::AddFolder(top);
    ++folders;
    for (int b = 0; b < treeSize.sites; ++b) {
      std::snprintf(name, sizeof name, "\\site%02d.example", b);
      const std::string site = top + name;
      sim::AddFolder(site);
      ++folders;
      for (int c = 0; c < treeSize.movies; ++c) {
        std::snprintf(name, sizeof name, "\\movie%02d.swf", c);
        sim::AddFolder(site + name);
        ++folders;
      }
    }
  }
  return folders;
}

// The search as a full listing first, then a walk over the list.
std::string FindByFullListing() {
  TPathList all;
  ListFolders(all, GetSpecialFolder(CSIDL_APPDATA) + "\\Macromedia\\Flash Player\\#SharedObjects", true);
  for (const auto& path : all) {
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    if (platform::CompareStringA(platform::LOCALE_USER_DEFAULT, platform::NORM_IGNORECASE, name, "localhost") ==
        platform::CSTR_EQUAL)
      return path;
  }
  return "";
}

// The priming loop searching on every pass with the search given: 600 passes at most, then one
// more search.
bool PrimeWith(const std::function<std::string()>& find) {
  platform::ProcessMessages();
  platform::ProcessInformation child;
  platform::CreateProcessA("\"C:\\Book\\pagewickvantro.exe\" /internalUse=1", true, platform::CREATE_NO_WINDOW,
                           child);
  platform::DWORD status = 0;
  for (platform::DWORD elapsed = 0; elapsed < 60000;) {
    platform::WaitForSingleObject(child.hProcess, 100);
    platform::ProcessMessages();
    status = 0;
    if (child.hProcess.Valid()) platform::GetExitCodeProcess(child.hProcess, status);
    elapsed += 100;
    if (!find().empty() || status != platform::STILL_ACTIVE) break;
  }
  if (status == platform::STILL_ACTIVE) platform::TerminateProcess(child.hProcess, 0);
  return !find().empty();
}

struct Figures {
  std::uint64_t entries;
  double ms;
};

template <typename F>
Figures Measure(F&& run) {
  const auto entries = sim::DirectoryEntriesRead();
  const auto start = std::chrono::steady_clock::now();
  run();
  const auto stop = std::chrono::steady_clock::now();
  return {sim::DirectoryEntriesRead() - entries, std::chrono::duration<double, std::milli>(stop - start).count()};
}

void Row(const char* what, const Figures& f) {
  std::printf("  %-44s %12llu entries %12.1f ms\n", what, static_cast<unsigned long long>(f.entries), f.ms);
  std::fflush(stdout);
}

void Setup(const char* localhost, int& folders) {
  sim::Reset();
  folders = BuildTree();
  if (localhost) {
    sim::AddFolder(kRoot + localhost);
    folders += 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--small") treeSize = kSmallTree;
  int folders = 0;
  struct Variant {
    const char* label;
    const char* localhost;
  };
  const Variant variants[] = {
      {"localhost early in pre-order", "\\A0000000\\localhost"},
      {"localhost late in pre-order", "\\ZZZZZZZZ\\localhost"},
      {"no localhost", nullptr},
  };
  std::printf("One search of the shared-objects tree\n");
  for (const auto& v : variants) {
    Setup(v.localhost, folders);
    std::printf("%s (%d folders)\n", v.label, folders);
    std::string a, b;
    Row("FindFlashLocalStorage (stops at first match)", Measure([&] { a = FindFlashLocalStorage(); }));
    Row("full listing, then walk", Measure([&] { b = FindByFullListing(); }));
    if (a != b) std::printf("  DIFFERENT RESULTS: %s / %s\n", a.c_str(), b.c_str());
  }

  // In a priming run the folder exists only once the child has made it, so every pass but the
  // last one searches the whole tree whichever way the search is made.
  for (const auto& v : variants) {
    if (!v.localhost) continue;
    std::printf("\nOne priming run of 600 passes: the child creates %s in pass 600 (%s)\n", v.localhost + 1,
                v.label);
    sim::ProcessScript script;
    script.createFolderAtWait = 600;
    script.folderToCreate = kRoot + v.localhost;
    Setup(nullptr, folders);
    sim::ScriptProcess(script);
    bool found = false;
    Row("PrimeFlashStorage (searches after changes)", Measure([&] { found = PrimeFlashStorage(); }));
    Setup(nullptr, folders);
    sim::ScriptProcess(script);
    bool foundEveryPass = false;
    Row("same loop, a search on every pass", Measure([&] { foundEveryPass = PrimeWith(FindFlashLocalStorage); }));
    Setup(nullptr, folders);
    sim::ScriptProcess(script);
    bool foundByListing = false;
    Row("same loop, a full listing on every pass", Measure([&] { foundByListing = PrimeWith(FindByFullListing); }));
    if (!found || !foundEveryPass || !foundByListing) std::printf("  FOLDER NOT FOUND\n");
  }

  // The child runs all 600 passes and nothing appears: every search is a full walk.
  Setup(nullptr, folders);
  sim::ScriptProcess(sim::ProcessScript{});
  sim::CountSearchesOf(kRoot);
  const bool found = PrimeFlashStorage();
  std::printf("\nOne priming run of 600 passes in which nothing changes (%d folders)\n", folders);
  std::printf("  full walks of the tree, the final search included: %llu%s\n",
              static_cast<unsigned long long>(sim::SearchesCounted()), found ? "  (FOLDER FOUND?)" : "");
  return 0;
}
