// Child modes of the test program for the process and priming tests (chosen by PWV_TEST_CHILD).
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "readerdata/UserData.h"
#include "support/ChildMode.h"
#include "support/TestFiles.h"

PWV_TEST_CHILD(rd_exit7) { return 7; }

PWV_TEST_CHILD(rd_sleep) {
  ::Sleep(60000);
  return 0;
}

// Stands in for the internal-use instance: records how it was started, then makes the player's
// storage folder after a short delay and waits to be ended.
PWV_TEST_CHILD(rd_prime) {
  char appData[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  const std::string site = std::string(appData) + "\\Macromedia\\Flash Player\\#SharedObjects\\XYZ";
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string record = std::string(module) + "\n";
  for (int i = 1; i < argc; ++i) record += std::string(argv[i]) + "\n";
  testsupport::WriteTestFile(site + "\\child.txt", record);
  ::Sleep(300);
  ::CreateDirectoryA((site + "\\localhost").c_str(), nullptr);
  ::Sleep(120000);
  return 0;
}

// Stands in for the internal-use instance whose movie stores its shared object: the player makes
// "localhost" holding a fresh, empty file of the book (PWV_TEST_BOOKID), stamped now. The folder
// is made aside and moved in whole, so that it never appears without its file.
PWV_TEST_CHILD(rd_prime_fresh_file) {
  char appData[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  const std::string site = std::string(appData) + "\\Macromedia\\Flash Player\\#SharedObjects\\XYZ";
  char bookId[256] = {};
  ::GetEnvironmentVariableA("PWV_TEST_BOOKID", bookId, sizeof bookId);
  ::Sleep(300);
  testsupport::WriteTestFile(site + "\\making\\" + bookId + "_notes.sol", "");
  ::MoveFileA((site + "\\making").c_str(), (site + "\\localhost").c_str());
  ::Sleep(120000);
  return 0;
}

// Primes the player's storage from wherever this copy of the program lies; the internal-use
// instance it starts records how it was started.
PWV_TEST_CHILD(rd_prime_parent) {
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "rd_prime");
  return PrimeFlashStorage() ? 0 : 1;
}
