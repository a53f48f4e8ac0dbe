// Change notification on real folders under Wine: a new or removed folder anywhere below a
// watched folder signals the handle, which is re-armed for the next change.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/FolderChanges.h"
#include "platform/Process.h"
#include "support/TestFiles.h"

namespace {

class FolderChanges : public testing::Test {
protected:
  std::string dir;  // ends with "\"
  void SetUp() override { dir = testsupport::ScratchFolder(); }
  void TearDown() override { testsupport::RemoveScratch(dir); }
};

// Wine 8 signals a change in the watched folder and anywhere below folders made after the watch
// began, but not deeper down in folders that were there before (Windows does). The priming's full
// search every 10 passes covers such a miss.
TEST_F(FolderChanges, AFolderMadeOrRemovedBelowSignalsTheSubtreeWatch) {
  auto watch = platform::FindFirstChangeNotificationA(dir, true, FILE_NOTIFY_CHANGE_DIR_NAME);
  ASSERT_TRUE(watch.Valid());
  EXPECT_EQ(platform::WaitForSingleObject(watch, 300), static_cast<DWORD>(WAIT_TIMEOUT));

  ASSERT_TRUE(::CreateDirectoryA((dir + "site").c_str(), nullptr));
  EXPECT_EQ(platform::WaitForSingleObject(watch, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  // Signalled until re-armed; then quiet until the next change.
  EXPECT_EQ(platform::WaitForSingleObject(watch, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(platform::FindNextChangeNotification(watch));
  EXPECT_EQ(platform::WaitForSingleObject(watch, 300), static_cast<DWORD>(WAIT_TIMEOUT));

  ASSERT_TRUE(::CreateDirectoryA((dir + "site\\localhost").c_str(), nullptr));
  EXPECT_EQ(platform::WaitForSingleObject(watch, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(platform::FindNextChangeNotification(watch));
  ASSERT_TRUE(::RemoveDirectoryA((dir + "site\\localhost").c_str()));
  EXPECT_EQ(platform::WaitForSingleObject(watch, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(platform::FindCloseChangeNotification(watch));
  EXPECT_FALSE(watch.Valid());
}

TEST_F(FolderChanges, AMissingFolderCannotBeWatched) {
  const auto watch =
      platform::FindFirstChangeNotificationA(dir + "missing", true, FILE_NOTIFY_CHANGE_DIR_NAME);
  EXPECT_FALSE(watch.Valid());
}

}  // namespace
