/*
 * Checks the path helpers against tables: splitting a path into folder, name and extension, adding
 * a trailing backslash, trimming, and switching between slash and backslash forms. Each splitting
 * row is run through all four splitters, so one row states the whole split of a path. Only "\" and
 * ":" count as separators in the split, while the slash and backslash forms treat both slash kinds
 * alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/Paths.h"

namespace {

// The folder keeps its trailing separator, ext keeps its dot, and nameWithoutExt is name with ext
// cut off.
struct PathParts {
  std::string path;
  std::string folder;
  std::string name;
  std::string ext;
  std::string nameWithoutExt;
};

// "\" and ":" separate; "/" is an ordinary character.
const PathParts kPathParts[] = {
    {"C:\\Book\\pagewickvantro.exe", "C:\\Book\\", "pagewickvantro.exe", ".exe", "pagewickvantro"},
    {"book.xml", "", "book.xml", ".xml", "book"},
    {"data/book.xml", "", "data/book.xml", ".xml", "data/book"},
    {"files\\sub/ctrl.swf", "files\\", "sub/ctrl.swf", ".swf", "sub/ctrl"},
    {"C:book.opf.xml", "C:", "book.opf.xml", ".xml", "book.opf"},
    {"x:\\dir.v2\\noext", "x:\\dir.v2\\", "noext", "", "noext"},
    {"dir.v2:name", "dir.v2:", "name", "", "name"},
    {"a\\b:c.d", "a\\b:", "c.d", ".d", "c"},
    {"C:\\Book\\", "C:\\Book\\", "", "", ""},
    {".xml", "", ".xml", ".xml", ""},
    {"book.", "", "book.", ".", "book"},
    {"", "", "", "", ""},
};

// The extension is sought only after the last separator: in "x:\dir.v2\noext" the dot in the
// folder gives no extension, and "book." has the extension ".".
TEST(Paths, PartsOfAPath) {
  for (const auto& c : kPathParts) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(FileNameWithoutExt(c.path), c.nameWithoutExt);
  }
}

TEST(Paths, IncludeTrailingBackslash) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\\"}, {"C:\\Book", "C:\\Book\\"}, {"C:\\Book\\", "C:\\Book\\"},
      {"files/", "files/\\"}, {"C:", "C:\\"},
  };
  // A backslash is added unless the last character already is one; a slash does not count, so
  // "files/" gains one, and "" becomes "\".
  for (const auto& [in, out] : cases) EXPECT_EQ(IncludeTrailingBackslash(in), out) << in;
}

// Trim cuts characters at or below U+0020 from both ends and nothing else: 0xA0, 0x7F and "!"
// stay.
TEST(Paths, TrimRemovesBlanksAndControlCharactersOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t\r\n a b \x01\x1f ", "a b"},
      {"\x20x\x20", "x"},
      {"\xA0x\xA0", "\xA0x\xA0"},  // a no-break space is above U+0020
      {"\x7F", "\x7F"},
      {"!x!", "!x!"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Trim(in), out) << in;

  // The UTF-16 overload keeps the same bound: U+3000 is above it and stays, while tab, space and
  // newline go.
  EXPECT_EQ(Trim(std::u16string(u" \t\u3000x\u3000 \n")), u"\u3000x\u3000");
  EXPECT_EQ(Trim(std::u16string(u"\u0001\u0020")), u"");
}

TEST(Paths, SlashAndBackslashForms) {
  struct Case {
    std::string path;
    std::string slash;
    std::string backslash;
  };
  const Case cases[] = {
      {"files\\ctrl.swf", "files/ctrl.swf", "files\\ctrl.swf"},
      {"files/ctrl.swf", "files/ctrl.swf", "files\\ctrl.swf"},
      {" \tC:\\a/b\\c \r\n", "C:/a/b/c", "C:\\a\\b\\c"},
      {"\\\\server\\share\\", "//server/share/", "\\\\server\\share\\"},
      {"  ", "", ""},
      {"", "", ""},
  };
  // Both forms trim first and then turn every separator of the other kind, so a path of blanks
  // gives "" either way and a leading "\\" becomes "//".
  for (const auto& c : cases) {
    EXPECT_EQ(ToSlashPath(c.path), c.slash) << c.path;
    EXPECT_EQ(ToBackslashPath(c.path), c.backslash) << c.path;
  }
}

}  // namespace
