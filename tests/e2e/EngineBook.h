// The sample book on the engine's road under Wine: laid out with the emulator and the stand-in
// WebView2 runtime (tests/fixtures/standin-webview2, Chromium through the relay), and a probe that
// sees into the engine from the test program: a view of its own on the launcher's user data
// folder and the book's origin, so it reads the book's local storage and reaches the book's pages
// (through a broadcast channel that a small script added to those pages answers).
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "E2eSupport.h"
#include "platform/Ui.h"

namespace e2e {

constexpr char kSampleBookId[] = "pwvsample01";
// The page paths the probe talks to.
constexpr char kBookPagePath[] = "/pagewickvantro.html";
constexpr char kWhiteBoardPagePath[] = "/PagewickVantroSystem/emulator/whiteboard.html";

// The sample laid out in book with the emulator beside the launcher, and the answering script
// in its launching page and its whiteboard page. The loader DLL beside the program when asked.
void LayOutEngineBook(const BookFolder& book, bool loaderDll);

// The sample movie's stored file with this count, as the player writes it (58 bytes).
std::string SampleSol(double count);
// The count the stored file holds; nothing when it is not the sample's file.
std::optional<double> SampleCount(const std::string& sol);

// The reader's data of the sample in the two stores, the launcher's record and the engine,
// cleared for the test and afterwards.
std::string SamplePerUserFile();
void ClearSampleStores();
// A page expression: the first emulator player in the document (an expression) gets a mouseover,
// and the value is the display of the emulator's hardware-acceleration hint once it opened it
// ("none" when kept hidden), or "not opened", "no hint", "no player".
std::string EmulatorHintAfterMouseover(const std::string& document);
// The last lines of the relay's log (views made, navigated, closed, with times), for a failure.
std::string RelayLogTail(size_t lines);

// The stand-in installed runtime in the registry (HKCU, 32-bit view) for the test's time, or no
// installed runtime at all; the values that were there (HKLM and HKCU) are put back afterwards.
class InstalledRuntime {
public:
  explicit InstalledRuntime(bool present);
  ~InstalledRuntime();
  InstalledRuntime(const InstalledRuntime&) = delete;
  InstalledRuntime& operator=(const InstalledRuntime&) = delete;

private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  std::string root_;
};

// Whether the process has a module of this file name loaded; its full path.
std::optional<std::string> LoadedModule(DWORD processId, const std::string& fileName);

class EngineProbe {
public:
  // Opens the probe's view (COM must be initialised on the thread).
  EngineProbe();
  ~EngineProbe();
  EngineProbe(const EngineProbe&) = delete;
  EngineProbe& operator=(const EngineProbe&) = delete;

  // Runs a script in the probe's page: the engine's JSON, "failed" or "no answer".
  std::string Run(const std::string& script, DWORD milliseconds = 10000);
  // The sample movie's count in the engine's storage (0 when there is none).
  double Count();
  bool WaitForCount(double count, DWORD milliseconds = 20000);
  // Runs an expression in the book's page at path; its value as JSON ({"v":...}), or "" when the
  // page did not answer in time. The page's thread may still be busy starting the emulator (seconds
  // on a loaded machine), so the default wait is long; an answer ends it at once.
  std::string Ask(const std::string& pagePath, const std::string& expression, DWORD milliseconds = 15000);
  // Asks until the answer is the value's JSON; the last answer.
  std::string AskUntil(const std::string& pagePath, const std::string& expression, const std::string& valueJson,
                       DWORD milliseconds = 20000);
  // Waits until the engine has no page at path, not even one still closing (its unload handlers
  // can write to storage until then); false at the timeout.
  bool WaitUntilGone(const std::string& pagePath, DWORD milliseconds = 15000);
  // Crashes the renderer of the pages at path through the relay's test address, as an engine
  // process that dies; the number crashed as JSON ("\"1\""), or "" without an answer.
  std::string CrashPages(const std::string& pagePath);
  // Empties the origin's local storage and waits until no other page has written to it for the
  // quiet time: a page the engine is closing writes its objects once more as it unloads, which
  // can come after it stopped answering. False at the timeout.
  bool ClearStorage(DWORD quietMilliseconds = 1500, DWORD milliseconds = 20000);
  // Processes the thread's messages until the condition holds; false at the timeout.
  template <class F>
  bool Pump(F condition, DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    while (!condition()) {
      if (::GetTickCount() - start > milliseconds) return false;
      PumpOnce();
    }
    return true;
  }

  struct Form;

private:
  // The relay's answer to one of its test addresses ("crash" or "pages") for pages at path, as
  // JSON ("\"1\""), or "" without an answer.
  std::string AskRelay(const std::string& request, const std::string& pagePath);
  void PumpOnce();
  std::string site_;
  platform::FormPtr<Form> form_;
};

}  // namespace e2e
