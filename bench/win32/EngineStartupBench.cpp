// Times programs that open a book page in the WebView2 engine: from the start of the process to
// the page's first script and to its movie's first frame, as the page itself records them. The
// page writes "pwv-bench script <ms>" and "pwv-bench frame <ms>" (Date.now()) to its console,
// which the stand-in runtime's relay appends to MARKS_FILE; the start is taken on the same clock.
//   engine_startup_bench ROUNDS MARKS_FILE COMMAND [COMMAND...]
// Each COMMAND is a command line whose first part is the program in quotation marks; it is
// started from the program's folder, timed, closed with WM_CLOSE to its main window and waited
// for. An extra first round (which starts the engine's browser for the profile) is not counted.
// Prints the medians of both intervals and, for two programs, their ratios (first / second).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProcesses.h"

namespace {

constexpr double kTimeoutMs = 30000;

// Milliseconds since 1970 on the system clock, the one the page's Date.now() reads.
double WallNow() {
  FILETIME time{};
  ::GetSystemTimePreciseAsFileTime(&time);
  const unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<double>(ticks - 116444736000000000ULL) / 10000.0;
}

struct Marks {
  double script = -1;
  double frame = -1;
};

// The marks written after offset.
Marks ReadMarks(const std::string& file, long long offset) {
  Marks marks;
  const HANDLE handle = ::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return marks;
  LARGE_INTEGER at{};
  at.QuadPart = offset;
  std::string text;
  if (::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) {
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  }
  ::CloseHandle(handle);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line still being written
    const std::string line = text.substr(start, end - start);
    double value = 0;
    char what[16] = {};
    if (std::sscanf(line.c_str(), "pwv-bench %15s %lf", what, &value) == 2) {
      if (std::string(what) == "script" && marks.script < 0) marks.script = value;
      if (std::string(what) == "frame" && marks.frame < 0) marks.frame = value;
    }
    start = end + 1;
  }
  return marks;
}

long long FileSize(const std::string& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The intervals from the start to both marks, or negative values when they didn't come.
Marks TimeMarks(const std::string& command, const std::string& marksFile) {
  const size_t programEnd = command.find('"', 1);
  const std::string program = command.substr(1, programEnd == std::string::npos ? 0 : programEnd - 1);
  const long long offset = FileSize(marksFile);
  PROCESS_INFORMATION process{};
  const double start = WallNow();
  if (!bench::StartFromItsFolder(program, command, process)) return {};
  Marks marks;
  while (WallNow() - start < kTimeoutMs) {
    marks = ReadMarks(marksFile, offset);
    if (marks.script >= 0 && marks.frame >= 0) break;
    if (::WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
  }
  bench::CloseProgram(process);
  return {marks.script >= 0 ? marks.script - start : -1, marks.frame >= 0 ? marks.frame - start : -1};
}

void PrintTimes(const char* what, const std::vector<double>& times) {
  std::printf("  %-26s median %7.1f ms  (", what, bench::Median(times));
  for (double t : times) std::printf(" %.0f", t);
  std::printf(" )\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: engine_startup_bench ROUNDS MARKS_FILE COMMAND [COMMAND...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::string marksFile = argv[2];
  const std::vector<std::string> commands(argv + 3, argv + argc);
  std::vector<std::vector<double>> scripts(commands.size()), frames(commands.size());
  for (int round = 0; round <= rounds; ++round) {
    for (size_t k = 0; k < commands.size(); ++k) {
      // Alternating order, so that neither program always runs right after the other.
      const size_t i = round % 2 ? commands.size() - 1 - k : k;
      const Marks marks = TimeMarks(commands[i], marksFile);
      if (marks.script < 0 || marks.frame < 0) {
        std::fprintf(stderr, "no %s mark from %s\n", marks.script < 0 ? "script" : "frame", commands[i].c_str());
        return 1;
      }
      if (round > 0) {
        scripts[i].push_back(marks.script);
        frames[i].push_back(marks.frame);
      }
      ::Sleep(200);
    }
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    std::printf("%s\n", commands[i].substr(0, commands[i].find('"', 1) + 1).c_str());
    PrintTimes("to the page's first script", scripts[i]);
    PrintTimes("to the movie's first frame", frames[i]);
  }
  if (commands.size() >= 2)
    std::printf("ratio of medians (first / second): first script %.2f, first frame %.2f\n",
                bench::Median(scripts[0]) / bench::Median(scripts[1]), bench::Median(frames[0]) / bench::Median(frames[1]));
  return 0;
}
