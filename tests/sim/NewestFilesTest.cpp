// File ages (local MS-DOS time, 2-second steps) and the merge of two file lists by name.
#include <gtest/gtest.h>

#include "platform/sim/Sim.h"
#include "readerdata/FileHelpers.h"

namespace {

using sim::MakeFileTime;

// Packs a date and time into MS-DOS form: the year from 1980 in 7 bits, then month and day, with
// hours, minutes and halved seconds below, and the date in the high 16 bits. For 2019-04-18
// 10:20:30 the date half is (39 << 9) | (4 << 5) | 18 = 20114 and the time half is (10 << 11) |
// (20 << 5) | 15 = 21135.
std::int32_t DosAge(int y, int mo, int d, int h, int mi, int s) {
  const std::uint32_t date = ((y - 1980) << 9) | (mo << 5) | d;
  const std::uint32_t time = (h << 11) | (mi << 5) | (s / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

// FileAge treats the stored time as UTC, shifts it to local time by the bias, and drops the
// fraction and the odd second; a bias of -120 moves 10:20:30 to 12:20:30, and -60 carries 23:30 on
// 31 December into the next year.
TEST(FileAge, LocalMsDosTimeInTwoSecondSteps) {
  struct Case {
    platform::FILETIME64 written;
    int bias;  // minutes, UTC = local + bias
    std::int32_t age;
  };
  // 9999999 ticks is just under one second, so it stays in the same step; years outside 1980 to
  // 2107, the 7-bit range, give -1.
  const Case cases[] = {
      {MakeFileTime(2019, 4, 18, 10, 20, 30), 0, DosAge(2019, 4, 18, 10, 20, 30)},
      {MakeFileTime(2019, 4, 18, 10, 20, 31), 0, DosAge(2019, 4, 18, 10, 20, 30)},
      {MakeFileTime(2019, 4, 18, 10, 20, 30) + 9999999, 0, DosAge(2019, 4, 18, 10, 20, 30)},
      {MakeFileTime(2019, 4, 18, 10, 20, 30), -120, DosAge(2019, 4, 18, 12, 20, 30)},
      {MakeFileTime(2019, 12, 31, 23, 30, 0), -60, DosAge(2020, 1, 1, 0, 30, 0)},
      {MakeFileTime(1980, 1, 1, 0, 0, 0), 0, DosAge(1980, 1, 1, 0, 0, 0)},
      {MakeFileTime(1979, 12, 31, 23, 59, 58), 0, -1},
      {MakeFileTime(2107, 12, 31, 23, 59, 58), 0, DosAge(2107, 12, 31, 23, 59, 58)},
      {MakeFileTime(2108, 1, 1, 0, 0, 0), 0, -1},
  };
  for (const auto& c : cases) {
    sim::SetTimeZoneBias(c.bias);
    sim::AddFile("C:\\f.dat", "x", c.written);
    EXPECT_EQ(FileAge("C:\\f.dat"), c.age) << c.written;
  }
}

// Folders and missing paths, with or without a parent folder, give -1.
TEST(FileAge, NoAgeForMissingPathsAndFolders) {
  sim::AddFolder("C:\\Folder");
  EXPECT_EQ(FileAge("C:\\Folder"), -1);
  EXPECT_EQ(FileAge("C:\\missing.dat"), -1);
  EXPECT_EQ(FileAge("C:\\NoFolder\\missing.dat"), -1);
}

// Year 2044 puts 64 in the year field, which sets bit 31, so the age is negative yet distinct from
// the -1 of a missing file.
TEST(FileAge, FromYear2044TheAgeIsNegative) {
  sim::AddFile("C:\\f.dat", "x", MakeFileTime(2044, 1, 1));
  EXPECT_LT(FileAge("C:\\f.dat"), 0);
  EXPECT_NE(FileAge("C:\\f.dat"), -1);
}

// a is newer only when its two-second step is strictly later; an existing a beats a missing b, and
// a missing a is never newer.
TEST(IsNewerFile, StrictlyLaterTwoSecondStep) {
  const auto t = MakeFileTime(2020, 5, 6, 7, 8, 10);
  constexpr platform::FILETIME64 kSecond = 10000000;
  struct Case {
    const char* label;
    int secondsA;  // -1000: a is missing
    int secondsB;
    bool newer;
  };
  const Case cases[] = {
      {"two seconds later", 2, 0, true},  {"one second later, same step", 1, 0, false},
      {"equal", 0, 0, false},             {"older", 0, 2, false},
      {"b missing", 0, -1000, true},      {"a missing", -1000, 0, false},
      {"both missing", -1000, -1000, false},
  };
  for (const auto& c : cases) {
    // Resetting per case keeps a file from an earlier case from standing in for a missing one.
    sim::Reset();
    if (c.secondsA != -1000) sim::AddFile("C:\\a.dat", "a", t + c.secondsA * kSecond);
    if (c.secondsB != -1000) sim::AddFile("C:\\b.dat", "b", t + c.secondsB * kSecond);
    EXPECT_EQ(IsNewerFile("C:\\a.dat", "C:\\b.dat"), c.newer) << c.label;
  }
}

// The match ignores letter case, including the accented letters of code page 1252, and returns the
// first equal entry, never a prefix; an empty list gives -1.
TEST(IndexOfText, FirstEntryEqualWithLetterCaseIgnored) {
  const TPathList list{"a.dat", "X.DAT", "x.dat", "\xC9t\xE9.sol"};  // "Été.sol" in code page 1252
  EXPECT_EQ(IndexOfText(list, "x.Dat"), 1);
  EXPECT_EQ(IndexOfText(list, "A.DAT"), 0);
  EXPECT_EQ(IndexOfText(list, "\xE9t\xC9.SOL"), 3);
  EXPECT_EQ(IndexOfText(list, "x.da"), -1);
  EXPECT_EQ(IndexOfText({}, "a.dat"), -1);
}

class MergeNewestFilesTest : public testing::Test {
protected:
  const platform::FILETIME64 t = MakeFileTime(2021, 3, 4, 5, 6, 8);
  static constexpr platform::FILETIME64 kSecond = 10000000;
};

// A second-list file replaces its first-list namesake in place when its step is strictly later.
TEST_F(MergeNewestFilesTest, NamesakeAtLeastTwoSecondsNewerTakesTheFirstEntrysPlace) {
  sim::AddFile("C:\\A\\x.dat", "a", t);
  sim::AddFile("C:\\A\\y.dat", "a", t);
  sim::AddFile("C:\\B\\X.DAT", "b", t + 2 * kSecond);
  EXPECT_EQ(MergeNewestFiles({"C:\\A\\x.dat", "C:\\A\\y.dat"}, {"C:\\B\\X.DAT"}),
            (TPathList{"C:\\B\\X.DAT", "C:\\A\\y.dat"}));
}

TEST_F(MergeNewestFilesTest, EqualAgesKeepTheFirstListsFile) {
  sim::AddFile("C:\\A\\x.dat", "a", t);
  sim::AddFile("C:\\B\\X.DAT", "b", t + 1 * kSecond);  // same 2-second step
  EXPECT_EQ(MergeNewestFiles({"C:\\A\\x.dat"}, {"C:\\B\\X.DAT"}), TPathList{"C:\\A\\x.dat"});
}

// First-list order is kept, with newer namesakes swapped in, and then second-list names not yet
// present follow in their own order; the input lists are left unchanged.
TEST_F(MergeNewestFilesTest, FirstListInOrderThenTheSecondListsNewNames) {
  sim::AddFile("C:\\A\\2.dat", "a", t + 4 * kSecond);
  sim::AddFile("C:\\A\\1.dat", "a", t);
  sim::AddFile("C:\\B\\3.dat", "b", t);
  sim::AddFile("C:\\B\\1.dat", "b", t + 4 * kSecond);
  sim::AddFile("C:\\B\\2.dat", "b", t);
  sim::AddFile("C:\\B\\0.dat", "b", t);
  const TPathList first{"C:\\A\\2.dat", "C:\\A\\1.dat"};
  const TPathList second{"C:\\B\\3.dat", "C:\\B\\1.dat", "C:\\B\\2.dat", "C:\\B\\0.dat"};
  EXPECT_EQ(MergeNewestFiles(first, second),
            (TPathList{"C:\\A\\2.dat", "C:\\B\\1.dat", "C:\\B\\3.dat", "C:\\B\\0.dat"}));
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 4u);
}

// With the first list empty, the three namesakes in the second list compete and only the newest
// survives.
TEST_F(MergeNewestFilesTest, NamesakesWithinTheSecondListAlsoCompete) {
  sim::AddFile("C:\\B\\y.dat", "old", t);
  sim::AddFile("C:\\C\\Y.DAT", "new", t + 4 * kSecond);
  sim::AddFile("C:\\D\\y.Dat", "older", t - 4 * kSecond);
  EXPECT_EQ(MergeNewestFiles({}, {"C:\\B\\y.dat", "C:\\C\\Y.DAT", "C:\\D\\y.Dat"}), TPathList{"C:\\C\\Y.DAT"});
}

// Whichever list holds it, a missing file loses to an existing namesake, however old.
TEST_F(MergeNewestFilesTest, AMissingFileLosesToAnyExistingOne) {
  sim::AddFile("C:\\B\\x.dat", "b", MakeFileTime(1981, 1, 1));
  EXPECT_EQ(MergeNewestFiles({"C:\\A\\x.dat"}, {"C:\\B\\x.dat"}), TPathList{"C:\\B\\x.dat"});
  EXPECT_EQ(MergeNewestFiles({"C:\\B\\x.dat"}, {"C:\\A\\x.dat"}), TPathList{"C:\\B\\x.dat"});
}

TEST_F(MergeNewestFilesTest, TwoEmptyListsGiveAnEmptyList) {
  EXPECT_TRUE(MergeNewestFiles({}, {}).empty());
}

}  // namespace
