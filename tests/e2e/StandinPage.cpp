#include "StandinPage.h"

#include <sstream>

namespace e2e {
namespace {

constexpr char kBrowserClassId[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

}  // namespace

std::string StandinBrowser() { return WindowsPath(PWV_STANDIN_BROWSER); }

StandinPage::StandinPage(const BookFolder& book)
    : registration_(kBrowserClassId, StandinBrowser()),
      log_(book.Path() + "standin-log.txt"),
      commands_(book.Path() + "standin-commands.txt") {
  ::DeleteFileA(log_.c_str());
  ::DeleteFileA(commands_.c_str());
  ::SetEnvironmentVariableA("PWV_STANDIN_LOG", log_.c_str());
  ::SetEnvironmentVariableA("PWV_STANDIN_COMMANDS", commands_.c_str());
}

StandinPage::~StandinPage() {
  ::SetEnvironmentVariableA("PWV_STANDIN_LOG", nullptr);
  ::SetEnvironmentVariableA("PWV_STANDIN_COMMANDS", nullptr);
}

bool StandinPage::Run(const std::string& statements, DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  bool written = false;
  do {
    // Without sharing: the stand-in reads and empties the file the same way.
    const HANDLE file = ::CreateFileA(commands_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const DWORD size = ::GetFileSize(file, nullptr);
      if (!written && size == 0) {
        DWORD n = 0;
        written = ::WriteFile(file, statements.data(), static_cast<DWORD>(statements.size()), &n, nullptr) &&
                  n == statements.size();
      } else if (written && size == 0) {
        ::CloseHandle(file);
        return true;
      }
      ::CloseHandle(file);
    }
    ::Sleep(20);
  } while (::GetTickCount() - start < milliseconds);
  return false;
}

std::vector<std::string> StandinPage::Log() const {
  std::vector<std::string> lines;
  std::istringstream text(ReadFileAt(log_));
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool StandinPage::WaitForLine(const std::string& line, DWORD milliseconds) const {
  const DWORD start = ::GetTickCount();
  do {
    for (const auto& seen : Log())
      if (seen == line) return true;
    ::Sleep(50);
  } while (::GetTickCount() - start < milliseconds);
  return false;
}

}  // namespace e2e
