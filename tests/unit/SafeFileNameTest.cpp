// Stored names of imported files, and the other rules of the file import.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/FileImport.h"

namespace {

TEST(SafeFileName, Table) {
  struct Case {
    const char* name;
    std::u16string path;
    std::u16string stored;
  };
  // Hashed names are the MD5 of the UTF-8 file name written twice.
  const Case cases[] = {
      {"ASCII", u"C:\\Pictures\\photo.jpg", u"photo.jpg"},
      {"ASCII without a folder", u"photo.jpg", u"photo.jpg"},
      {"ASCII after a drive only", u"C:photo.jpg", u"photo.jpg"},
      {"ASCII without an extension", u"C:\\Pictures\\photo", u"photo"},
      {"non-ASCII name", u"C:\\Pictures\\caf\u00E9.jpg", u"4bccca3c60322f6f4e39dd2520e51f31.jpg"},
      {"non-ASCII folder, ASCII name", u"C:\\Bilder-\u00E4\\photo.jpg", u"d638f2203ee22a7f067d1aabaa8d4ae8.jpg"},
      {"non-ASCII name without an extension", u"C:\\Pictures\\caf\u00E9", u"1602a6d54e774a9cfa39f5b0929d89b4"},
      {"dot only in the folder", u"C:\\Bilder.\u00E4\\caf\u00E9", u"1602a6d54e774a9cfa39f5b0929d89b4"},
      {"character 127 is not ASCII", u"C:\\x\u007F\\photo.jpg", u"d638f2203ee22a7f067d1aabaa8d4ae8.jpg"},
      {"empty", u"", u"d41d8cd98f00b204e9800998ecf8427e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.stored, SafeFileName(c.path));
  }
}

// A stored name must land directly in the data folder.
TEST(FileImportRules, PlainFileNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"photo.jpg", true}, {"photo", true}, {".hidden", true}, {"a..b", true}, {"...", true},
      {"", false}, {".", false}, {"..", false},
      {"a\\b.jpg", false}, {"a/b.jpg", false}, {"c:b.jpg", false}, {"\\", false}, {"photo.jpg\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << c.name;
}

// The stored name is narrowed without best fit: look-alikes of separators and dots become the
// default character, so that the name stays one plain name.
TEST(FileImportRules, StoredNames) {
  struct Case {
    const char* name;
    std::u16string chosen;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"ASCII", u"C:\\Pictures\\photo.jpg", "photo.jpg"},
      {"non-ASCII", u"C:\\Pictures\\caf\u00E9.jpg", "4bccca3c60322f6f4e39dd2520e51f31.jpg"},
      {"look-alikes in the extension", u"C:\\P\\a.\uFF3C\uFF0E\uFF0E\uFF0Fx\uFF1Ay",
       "dac770ef9ef6b2a371d25e9b86978074.????x?y"},
      {"look-alike extension only", u"C:\\P\\a.\uFF4A\uFF50\uFF47", "73d0eaff980eb8953d373c28c5dba060.???"},
      {"slash in an ASCII name", u"C:\\P\\a/b.jpg", std::nullopt},
      {"dot-dot name", u"C:\\P\\..", std::nullopt},
      {"folder only", u"C:\\P\\", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.stored, StoredFileName(c.chosen));
  }
}

TEST(FileImportRules, FilePrefixIsCutWithItsExactLetters) {
  EXPECT_EQ("C:\\Books\\intro.pdf", AfterFilePrefix("file:\\\\\\C:\\Books\\intro.pdf"));
  EXPECT_EQ("C:\\a\\file:\\\\\\b", AfterFilePrefix("x file:\\\\\\C:\\a\\file:\\\\\\b"));
  EXPECT_EQ("FILE:\\\\\\C:\\Books\\intro.pdf", AfterFilePrefix("FILE:\\\\\\C:\\Books\\intro.pdf"));
  EXPECT_EQ("file:\\\\C:\\x", AfterFilePrefix("file:\\\\C:\\x"));
  EXPECT_EQ("", AfterFilePrefix("file:\\\\\\"));
}

}  // namespace
