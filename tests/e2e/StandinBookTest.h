// A book opened by the real launcher with the stand-in browser and player: the base of the
// tests that drive its page. The launcher is closed at the test's end if it still runs.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "E2eSupport.h"
#include "StandinPage.h"

namespace e2e {

class StandinBookTest : public ::testing::Test {
protected:
  explicit StandinBookTest(const char* bookId) : customized(bookId) {}

  // Starts the launcher on the book laid out in book; window is its window, or null.
  void StartLauncher() {
    page = std::make_unique<StandinPage>(book);
    launcher = std::make_unique<LauncherProcess>(book.Exe());
    window = launcher->WaitForMainWindow(20000);
  }

  void TearDown() override {
    if (launcher && launcher->Running() && window) ::PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    if (launcher) launcher->WaitForExit(10000, exitCode);
  }

  PlayerRegistration player{StandinPlayer()};
  FlashStorage storage;
  CustomizedFolder customized;
  BookFolder book;
  std::unique_ptr<StandinPage> page;
  std::unique_ptr<LauncherProcess> launcher;
  HWND window = nullptr;
};

}  // namespace e2e
