// Times how long programs take from their start to the first visible window of their main thread
// that covers at least half the work area, starting them in turn, and prints the medians and
// their ratio.
//   startup_bench ROUNDS PROGRAM [PROGRAM...]
// Each program is started from its own folder, timed, closed with WM_CLOSE and waited for; an
// extra first round is not counted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  long minimumArea;
  HWND found;
};

BOOL CALLBACK FindLargeWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  if (!::IsWindowVisible(window)) return TRUE;
  RECT r{};
  ::GetWindowRect(window, &r);
  if (static_cast<long>(r.right - r.left) * (r.bottom - r.top) < search.minimumArea) return TRUE;
  search.found = window;
  return FALSE;
}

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
  RECT area{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const long minimumArea = static_cast<long>(area.right - area.left) * (area.bottom - area.top) / 2;
  const std::string folder = program.substr(0, program.find_last_of("\\/:") + 1);
  std::string commandLine = "\"" + program + "\"";

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const double start = Now();
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", program.c_str(), ::GetLastError());
    return -1;
  }
  Search search{minimumArea, nullptr};
  double elapsed = -1;
  while (Now() - start < 30000) {
    // Only the program's main thread's windows, where both programs make theirs: going over
    // every window of the session each millisecond would load the Wine server that both
    // programs need.
    ::EnumThreadWindows(process.dwThreadId, FindLargeWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      elapsed = Now() - start;
      break;
    }
    if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (search.found) ::PostMessageA(search.found, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, 5000);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return elapsed;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
    std::printf("%-60s median %7.1f ms  (", programs[i].c_str(), Median(times[i]));
    for (double t : times[i]) std::printf(" %.0f", t);
    std::printf(" )\n");
  }
  if (programs.size() >= 2)
    std::printf("ratio of medians (first / second): %.2f\n", Median(times[0]) / Median(times[1]));
  return 0;
}
