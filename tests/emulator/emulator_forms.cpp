// The emulator forms check's host program, around the driver (driver.js):
//   emulator_forms write DIR   writes each case's stored file, DIR/<case>.stored.sol, and the list
//                              the driver runs, DIR/cases.tsv ("name<TAB>era<TAB>mode")
//   emulator_forms check DIR [NAME_START]
//                              takes what the emulator wrote for each case (<case>.engine.sol) and
//                              what the movie read (<case>.read.txt), and checks the launcher's save
//                              decision on exactly those bytes: after "read" it keeps the stored
//                              bytes as unchanged (also after "reopen", a second reading on the
//                              emulator's own rewrite); after "change" it stores the stored bytes
//                              with only the counter's value raised by one. One line per case, with
//                              what the emulator changed.
// Exits 1 when a case fails that is not a known failure.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "solformat/SaveForms.h"
#include "tests/emulator/FormCases.h"
#include "tests/emulator/FormsDiff.h"

namespace {

using emulatorforms::Era;
using emulatorforms::FormCase;

// read: the movie reads only; change: it raises count; reopen: the reading movie twice, the
// second time on what the emulator wrote the first (a second opening that finds the engine's
// rewrite in place).
enum class Mode { Read, Change, Reopen };
const char* const kModeNames[] = {"read", "change", "reopen"};

struct Run {
  const FormCase* form;
  Mode mode;
  bool change() const { return mode == Mode::Change; }
  std::string name() const { return form->name + "." + kModeNames[static_cast<int>(mode)]; }
  const std::string& knownFailure() const {
    if (mode == Mode::Change) return form->knownChangeFailure;
    if (mode == Mode::Reopen && form->knownReopenFailure) return *form->knownReopenFailure;
    return form->knownReadFailure;
  }
};

std::vector<Run> Runs(const std::vector<FormCase>& cases) {
  std::vector<Run> runs;
  for (const auto& c : cases)
    for (Mode mode : {Mode::Read, Mode::Change, Mode::Reopen}) runs.push_back({&c, mode});
  return runs;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

int Write(const std::string& dir, const std::vector<Run>& runs) {
  std::string list;
  for (const auto& run : runs) {
    WriteFile(dir + "/" + run.name() + ".stored.sol", run.form->file(emulatorforms::kStoredCount));
    list += run.name() + "\t" + (run.form->era == Era::As2 ? "as2" : "as3") + "\t" +
            kModeNames[static_cast<int>(run.mode)] + "\n";
  }
  WriteFile(dir + "/cases.tsv", list);
  return 0;
}

// What went wrong with one run, or nothing.
std::string Fault(const std::string& dir, const Run& run, std::string& summary) {
  const std::string stored = run.form->file(emulatorforms::kStoredCount);
  const int count = emulatorforms::kStoredCount + (run.change() ? 1 : 0);
  std::string report;
  if (!ReadFile(dir + "/" + run.name() + ".read.txt", report)) return "the driver did not run it";
  std::string engine;
  if (!ReadFile(dir + "/" + run.name() + ".engine.sol", engine)) return "the emulator holds no object afterwards";
  summary = "emulator: " + emulatorforms::DescribeChanges(stored, engine) + " | movie read: " +
            report.substr(0, report.find('\n'));
  const auto tab = report.find('\t');
  if (tab == std::string::npos) return "the movie did not report what it read";
  if (report.substr(tab + 1, report.find('\n') - tab - 1) != std::to_string(count))
    return "the movie's count is not " + std::to_string(count);

  const std::string expected = run.form->file(count);
  const auto decision = solformat::ChooseSaveForm(stored, engine);
  if (decision.bytes != expected)
    return "the launcher would store: " + emulatorforms::DescribeChanges(expected, decision.bytes);
  if (decision.unchanged == run.change())
    return run.change() ? "the launcher takes the change for no change" : "the launcher takes it for a change";
  return "";
}

int Check(const std::string& dir, const std::vector<Run>& runs, const std::string& only) {
  int failed = 0, known = 0, fixed = 0, checked = 0;
  for (const auto& run : runs) {
    if (run.name().rfind(only, 0) != 0) continue;
    ++checked;
    std::string summary;
    const std::string fault = Fault(dir, run, summary);
    const std::string& knownFailure = run.knownFailure();
    const char* verdict = "ok   ";
    if (!fault.empty() && knownFailure.empty()) verdict = "FAIL ", ++failed;
    else if (!fault.empty()) verdict = "known", ++known;
    else if (!knownFailure.empty()) verdict = "FIXED", ++fixed;
    std::cout << verdict << " " << run.name() << ": " << summary << "\n";
    if (!fault.empty()) std::cout << "        " << fault << (knownFailure.empty() ? "" : " (known: " + knownFailure + ")") << "\n";
    if (fault.empty() && !knownFailure.empty())
      std::cout << "        passes now: clear its known failure (" << knownFailure << ")\n";
  }
  std::cout << "emulator forms: " << checked << " runs, " << failed << " failed, " << known
            << " known failures, " << fixed << " known failures that pass now\n";
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "write" && argc == 3) || (command == "check" && (argc == 3 || argc == 4)))) {
    std::cerr << "usage: emulator_forms write DIR | check DIR [NAME_START]\n";
    return 2;
  }
  auto cases = emulatorforms::Amf0Cases();
  for (auto& c : emulatorforms::Amf3Cases()) cases.push_back(std::move(c));
  const auto runs = Runs(cases);
  try {
    return command == "write" ? Write(argv[2], runs) : Check(argv[2], runs, argc == 4 ? argv[3] : "");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
}
