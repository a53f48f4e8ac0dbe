// The launching page readers (title, page variables, the whole settings read) against a plain,
// literal reading of their rules: split the text into lines, then search each line as told.
//
// Input: the page's bytes. Its last byte n also names one more variable: the n % 16 bytes before
// it, searched with the usual two forms and, split in two, as raw compact and spaced forms.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/LaunchingPage.h"
#include "config/Unicode.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Text.h"

namespace {

constexpr size_t kTitleLines = 11;

// The text up to the first NUL, split at CR LF, a lone CR or a lone LF; a final break adds no line.
std::vector<std::string_view> Lines(std::string_view page) {
  // Everything from the first NUL on is ignored; "a\r\nb\n\nc" gives "a", "b", "" and "c".
  const std::string_view text = page.substr(0, page.find('\0'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is one break, so the LF must not also start an empty line.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Trimming drops any byte up to 0x20, control characters included, not only spaces.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

std::string ReferenceVariable(const std::vector<std::string_view>& lines, const std::string& compact,
                              const std::string& spaced) {
  if (compact.empty() || spaced.empty()) return {};  // the readers treat empty forms as never present
  std::string withoutBlanks;
  for (const std::string_view line : lines) {
    withoutBlanks.clear();
    for (char c : line)
      if (c != ' ') withoutBlanks += c;
    // The compact form is sought in the line with every space removed, but the value is cut from
    // the original line after the spaced form, so both forms must match on the same line; the
    // first such line wins even when its value is empty. For urlOfMain = "m.html"; the value is
    // "m.html".
    if (Trimmed(withoutBlanks).find(compact) == std::string_view::npos) continue;
    const size_t at = line.find(spaced);
    if (at == std::string_view::npos) continue;
    const size_t start = at + spaced.size();
    const size_t quote = line.find('"', start);
    // Without a closing quote the value runs to the end of the line.
    return std::string(line.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote - start));
  }
  return {};
}

std::u16string UpperAscii(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return s;
}

std::u16string ReferenceTitle(const std::vector<std::string_view>& lines) {
  // Only the first eleven lines are searched, with tags matched in ASCII upper case, and the first
  // line holding both tags decides.
  for (size_t i = 0; i < lines.size() && i < kTitleLines; ++i) {
    const std::u16string wide = Utf8ToWide(std::string(lines[i]));
    const std::u16string upper = UpperAscii(wide);
    const size_t open = upper.find(u"<TITLE>");
    const size_t close = upper.find(u"</TITLE>");
    if (open == std::u16string::npos || close == std::u16string::npos) continue;
    const size_t start = open + 7;
    // A close tag ahead of the open tag, as in "</title><title>", ends the search with an empty
    // title instead of trying later lines.
    if (close < start) return {};
    const std::u16string text = wide.substr(start, close - start);
    const std::u16string textUpper = UpperAscii(text);
    std::u16string out;
    size_t pos = 0;
    // &quot; in any letter case becomes a double quote: "A &QUOT;B&quot;" gives A "B".
    for (size_t found; (found = textUpper.find(u"&QUOT;", pos)) != std::u16string::npos; pos = found + 6)
      out += text.substr(pos, found - pos) + u'"';
    return out + text.substr(pos);
  }
  return {};
}

// Path rules: "\" and ":" separate, "/" does not.
size_t LastSeparator(const std::string& path) { return path.find_last_of("\\:"); }

std::string FolderPart(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// Since "/" is no separator, "books/flip.html" gives "books/flip".
std::string NameWithoutExtension(const std::string& path) {
  const size_t sep = LastSeparator(path);
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  // Slashes turn into backslashes before trimming, so "sub/x.html" later gives the folder "sub\".
  return std::string(Trimmed(path));
}

void CheckVariable(std::string_view page, const std::vector<std::string_view>& lines, const std::string& compact,
                   const std::string& spaced) {
  fuzz::RequireEqual(ReadPageVariable(page, compact, spaced), ReferenceVariable(lines, compact, spaced),
                     ("variable, forms \"" + fuzz::Escaped(compact) + "\" and \"" + fuzz::Escaped(spaced) + "\"").c_str());
}

void CheckParams(std::string_view page, const std::vector<std::string_view>& lines, const std::u16string& title) {
  const std::string kUnchanged = "unchanged";
  TLaunchingPageParams params;
  // Sentinel values show whether the reader writes these fields: BookId must stay untouched, and
  // BookFilesDir changes only on success.
  params.BookId = kUnchanged;
  params.BookFilesDir = kUnchanged;
  const bool ok = ReadLaunchingPageParams(page, params);

  auto variable = [&](const std::string& name) { return ReferenceVariable(lines, name + "=\"", name + " = \""); };
  const std::string flipBook = variable("urlOfFlipBook");
  const std::string main = variable("urlOfMain");
  const std::string control = variable("urlOfAdditionalControl");
  const std::string flat = variable("flatstructure");
  fuzz::RequireEqual(params.Title, title, "settings title");
  fuzz::RequireEqual(params.UrlOfFlipBook, flipBook, "urlOfFlipBook");
  fuzz::RequireEqual(params.UrlOfMain, main, "urlOfMain");
  fuzz::RequireEqual(params.UrlOfAdditionalControl, control, "urlOfAdditionalControl");
  fuzz::RequireEqual(params.FlatStructure, flat, "flatstructure");
  fuzz::Require(params.UseFullScreen == (variable("useFullScreen") == "1"), "useFullScreen");
  fuzz::RequireEqual(params.BookId, kUnchanged, "BookId is not touched");
  // Success needs both urlOfFlipBook and urlOfMain to be non-empty; the other variables are
  // optional.
  fuzz::Require(ok == (!flipBook.empty() && !main.empty()), "result: both required variables present");

  std::string expectedFolder = kUnchanged;
  if (ok) {
    std::string bookFiles;
    // Book folder by case: no additional control gives the flip book's name plus "_opf_files\"
    // (flip.html gives "flip_opf_files\"); a control without flatstructure gives the control's
    // folder; a control with flatstructure adds nothing, leaving the program's own folder.
    if (control.empty())
      bookFiles = NameWithoutExtension(flipBook) + "_opf_files\\";
    else if (flat.empty())
      bookFiles = FolderPart(Backslashed(control));
    // The folder is rooted at the module's folder, separator included.
    expectedFolder = FolderPart(platform::GetModuleFileNameA()) + bookFiles;
  }
  fuzz::RequireEqual(params.BookFilesDir, expectedFolder, "BookFilesDir");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  const std::string_view page(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string_view> lines = Lines(page);
  const std::u16string title = ReferenceTitle(lines);
  fuzz::RequireEqual(ReadPageTitle(page), title, "title");
  CheckParams(page, lines, title);

  if (size > 0) {
    // The tail is capped to the bytes before the last one: with 10 bytes ending in 35, the length
    // is 35 % 16 = 3 and the tail is bytes 6 to 8.
    const size_t length = std::min<size_t>(data[size - 1] % 16, size - 1);
    const std::string tail(page.substr(size - 1 - length, length));
    CheckVariable(page, lines, tail + "=\"", tail + " = \"");
    // Split at the middle; a length of 0 or 1 leaves an empty form, which the reference treats as
    // never present.
    CheckVariable(page, lines, tail.substr(0, length / 2), tail.substr(length / 2));
  }
  return 0;
}
