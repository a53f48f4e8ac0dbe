// The simulated volume as Win32 takes paths: a path ends at its first NUL, and a name with a
// character Windows refuses in file names is never made.
#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimShell.h"
#include "platform/Shell.h"

namespace {

using namespace std::string_literals;

// Resets the simulated volume before and after each test, so every test starts with exactly the
// two files in C:\Data and leaves nothing behind for other tests.
class SimPathEnds : public ::testing::Test {
protected:
  void SetUp() override {
    sim::Reset();
    sim::AddFile("C:\\Data\\victim.txt", "VICTIM");
    sim::AddFile("C:\\Data\\new.txt", "NEW");
  }
  void TearDown() override { sim::Reset(); }
};

TEST_F(SimPathEnds, EveryPathOperationStopsAtTheFirstNul) {
  // Because the path ends at the NUL, the check sees victim.txt itself and never the parent-folder
  // text after it.
  EXPECT_TRUE(platform::FileExists("C:\\Data\\victim.txt\0\\..\\x"s));
  EXPECT_NE(platform::INVALID_FILE_ATTRIBUTES, platform::GetFileAttributesA("C:\\Data\0\\nothing"s));
  // Both paths are cut at their NUL: new.txt is copied over victim.txt, and nothing is made under
  // mydata.
  ASSERT_TRUE(platform::CopyFileA("C:\\Data\\new.txt\0.bak"s, "C:\\Data\\victim.txt\0\\..\\mydata\\new.txt"s, false));
  EXPECT_EQ("NEW", sim::FileContent("C:\\Data\\victim.txt"));
  // Only C:\Made is created; the deeper part after the NUL is ignored.
  EXPECT_TRUE(platform::CreateDirectoryA("C:\\Made\0\\deeper"s));
  EXPECT_TRUE(sim::IsFolder("C:\\Made"));
  platform::FindData data;
  platform::FindHandle search = platform::FindFirstFileA("C:\\Data\\new.txt\0*"s, data);
  ASSERT_TRUE(search.Valid());
  EXPECT_EQ("new.txt", data.cFileName);
  platform::FindClose(search);
  // The file ShellExecute records is also cut at the NUL.
  platform::ShellExecuteA(0, "open", "C:\\Data\\victim.txt\0 more"s, nullptr, nullptr, 1);
  ASSERT_EQ(1u, sim::ShellExecutions().size());
  EXPECT_EQ("C:\\Data\\victim.txt", sim::ShellExecutions()[0].file);
}

TEST_F(SimPathEnds, NamesWithCharactersWindowsRefusesAreNotMade) {
  // Each name holds one character that Windows refuses. Both the copy and the folder creation fail
  // with that error, and no entry of the name exists afterwards.
  for (const char* name : {"a?b.txt", "a*b", "a<b", "a>b", "a|b", "a\"b", "a\tb"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::CopyFileA("C:\\Data\\new.txt", "C:\\Data\\"s + name, false));
    EXPECT_EQ(123u, platform::GetLastError());  // ERROR_INVALID_NAME
    EXPECT_FALSE(platform::CreateDirectoryA("C:\\Data\\"s + name));
    EXPECT_EQ(123u, platform::GetLastError());
    EXPECT_FALSE(sim::Exists("C:\\Data\\"s + name));
  }
}

}  // namespace
