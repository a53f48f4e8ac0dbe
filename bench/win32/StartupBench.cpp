// Times how long programs take from their start to the first visible window of their main thread
// that covers at least half the work area, starting them in turn, and prints the medians and
// their ratio.
//   startup_bench ROUNDS PROGRAM [PROGRAM...]
// Each program is started from its own folder, timed, closed with WM_CLOSE and waited for; an
// extra first round is not counted.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProcesses.h"

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from the start to the window, or a negative value when none came.
double TimeToWindow(const std::string& program) {
  PROCESS_INFORMATION process{};
  const double start = Now();
  if (!bench::StartFromItsFolder(program, "\"" + program + "\"", process)) return -1;
  double elapsed = -1;
  while (Now() - start < 30000) {
    // Only the program's main thread's windows, where both programs make theirs: going over
    // every window of the session each millisecond would load the Wine server that both
    // programs need.
    if (bench::LargeWindowOfThread(process.dwThreadId)) {
      elapsed = Now() - start;
      break;
    }
    if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  bench::CloseProgram(process);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_bench ROUNDS PROGRAM [PROGRAM...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::vector<std::string> programs(argv + 2, argv + argc);
  std::vector<std::vector<double>> times(programs.size());
  // Round 0 warms the caches and Wine's own processes up and is not counted.
  for (int round = 0; round <= rounds; ++round) {
    for (size_t k = 0; k < programs.size(); ++k) {
      // Alternating order, so that neither program always runs right after the other.
      const size_t i = round % 2 ? programs.size() - 1 - k : k;
      const double ms = TimeToWindow(programs[i]);
      if (ms < 0) {
        std::fprintf(stderr, "no window from %s\n", programs[i].c_str());
        return 1;
      }
      if (round > 0) times[i].push_back(ms);
      ::Sleep(200);
    }
  }
  for (size_t i = 0; i < programs.size(); ++i) {
    std::printf("%-60s median %7.1f ms  (", programs[i].c_str(), bench::Median(times[i]));
    for (double t : times[i]) std::printf(" %.0f", t);
    std::printf(" )\n");
  }
  if (programs.size() >= 2)
    std::printf("ratio of medians (first / second): %.2f\n", bench::Median(times[0]) / bench::Median(times[1]));
  return 0;
}
