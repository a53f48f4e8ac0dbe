#include "config/LaunchingPage.h"

#include <array>
#include <cstring>
#include <span>

#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/Text.h"

namespace {

constexpr size_t kTitleLines = 11;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The page as the readers see it: a NUL byte ends the text.
std::string_view VisibleText(std::string_view page) {
  const void* nul = std::memchr(page.data(), '\0', page.size());
  return nul ? page.substr(0, static_cast<const char*>(nul) - page.data()) : page;
}

// Hands out the page's lines in order; CR LF, a lone CR and a lone LF each end one line, and a
// NUL byte ends the text.
class LineReader {
public:
  explicit LineReader(std::string_view page) : text_(page) {}

  bool Next(std::string_view& line) {
    if (pos_ >= text_.size() || text_[pos_] == '\0') return false;  // a final break adds no line
    size_t end = pos_;
    while (end < text_.size() && !IsLineBreak(text_[end]) && text_[end] != '\0') ++end;
    line = text_.substr(pos_, end - pos_);
    if (end < text_.size() && text_[end] == '\0') {
      pos_ = text_.size();
    } else if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') {
      pos_ = end + 2;
    } else {
      pos_ = end + 1;
    }
    return true;
  }

private:
  std::string_view text_;
  size_t pos_ = 0;
};

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

bool MatchesNoCaseAt(std::u16string_view text, size_t pos, std::u16string_view upperNeedle) {
  if (text.size() - pos < upperNeedle.size()) return false;
  for (size_t i = 0; i < upperNeedle.size(); ++i)
    if (AsciiUpper(text[pos + i]) != upperNeedle[i]) return false;
  return true;
}

size_t FindNoCase(std::u16string_view text, std::u16string_view upperNeedle) {
  for (size_t pos = 0; pos + upperNeedle.size() <= text.size(); ++pos)
    if (MatchesNoCaseAt(text, pos, upperNeedle)) return pos;
  return std::u16string_view::npos;
}

std::u16string DecodeQuotes(std::u16string_view text) {
  constexpr std::u16string_view kQuot = u"&QUOT;";
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (MatchesNoCaseAt(text, pos, kQuot)) {
      out.push_back(u'"');
      pos += kQuot.size();
    } else {
      out.push_back(text[pos++]);
    }
  }
  return out;
}

// One variable being looked for: its two search forms and, once found, its value.
struct VariableSearch {
  VariableSearch() = default;
  VariableSearch(std::string_view compactForm, std::string_view spacedForm)
      : compact(compactForm), spaced(spacedForm) {}

  std::string_view compact;
  std::string_view spaced;
  bool done = false;
  std::string_view value;
  size_t anchor = 0;                 // index in `spaced` of the byte the scan stops at
  const char* rejectedUntil = nullptr;  // end of the last line that failed the compact test
};

// The byte of the spaced form that the scan looks for: punctuation is rarer in a page than
// letters, digits, blanks and quotation marks.
size_t AnchorIndex(std::string_view form) {
  for (size_t i = 0; i < form.size(); ++i) {
    const auto c = static_cast<unsigned char>(form[i]);
    const bool common = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == ' ' || c == '"' || c == '\'' || c >= 0x80;
    if (!common) return i;
  }
  return form.size() - 1;
}

// Whether `compact` occurs in the line once its blanks are removed and the outcome trimmed,
// matched in place: blanks are stepped over instead of copying the line.
bool CompactFormOnLine(std::string_view line, std::string_view compact) {
  auto visible = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
  size_t first = 0;
  size_t last = line.size();
  while (first < last && !visible(line[first])) ++first;
  while (last > first && !visible(line[last - 1])) --last;
  for (size_t start = first; start < last; ++start) {
    if (line[start] != compact[0]) continue;
    size_t pos = start;
    size_t matched = 0;
    while (matched < compact.size()) {
      while (pos < last && line[pos] == ' ') ++pos;
      if (pos >= last || line[pos] != compact[matched]) break;
      ++pos;
      ++matched;
    }
    if (matched == compact.size()) return true;
  }
  return false;
}

bool CanOccurOnLine(std::string_view form) {
  return !form.empty() && form.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Tries one occurrence of a spaced form at `start`; true when it settles the search.
bool TryOccurrence(VariableSearch& s, std::string_view text, const char* start) {
  if (start < s.rejectedUntil) return false;  // same line as an earlier occurrence
  const char* begin = text.data();
  const char* end = begin + text.size();
  const char* lineStart = start;
  while (lineStart > begin && !IsLineBreak(lineStart[-1])) --lineStart;
  const char* valueStart = start + s.spaced.size();
  const char* valueEnd = valueStart;
  while (valueEnd < end && *valueEnd != '"' && !IsLineBreak(*valueEnd)) ++valueEnd;
  const char* lineEnd = valueEnd;
  while (lineEnd < end && !IsLineBreak(*lineEnd)) ++lineEnd;
  if (!CompactFormOnLine(std::string_view(lineStart, lineEnd - lineStart), s.compact)) {
    s.rejectedUntil = lineEnd;
    return false;
  }
  s.value = std::string_view(valueStart, valueEnd - valueStart);
  return true;
}

// Finds every variable in one pass per anchor byte: each occurrence of the anchor is tried
// against the spaced forms that contain it there, in page order, so the first line that holds
// both forms gives the value.
void FindVariables(std::string_view page, std::span<VariableSearch> searches) {
  const std::string_view text = VisibleText(page);
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (auto& s : searches) {
    s.done = !CanOccurOnLine(s.spaced) || !CanOccurOnLine(s.compact) ||
             s.compact.find(' ') != std::string_view::npos || s.spaced.size() > text.size();
    if (!s.done) s.anchor = AnchorIndex(s.spaced);
  }
  for (;;) {
    const VariableSearch* lead = nullptr;
    for (const auto& s : searches)
      if (!s.done) { lead = &s; break; }
    if (!lead) return;
    const char anchorByte = lead->spaced[lead->anchor];
    size_t pending = 0;
    for (const auto& s : searches) pending += !s.done && s.spaced[s.anchor] == anchorByte;

    for (const char* p = begin; pending > 0 && p < end; ++p) {
      p = static_cast<const char*>(std::memchr(p, anchorByte, end - p));
      if (!p) break;
      for (auto& s : searches) {
        if (s.done || s.spaced[s.anchor] != anchorByte) continue;
        if (static_cast<size_t>(p - begin) < s.anchor) continue;
        const char* start = p - s.anchor;
        if (static_cast<size_t>(end - start) < s.spaced.size()) continue;
        if (start[0] != s.spaced.front() || start[s.spaced.size() - 1] != s.spaced.back()) continue;
        if (std::memcmp(start, s.spaced.data(), s.spaced.size()) != 0) continue;
        if (TryOccurrence(s, text, start)) {
          s.done = true;
          --pending;
        }
      }
    }
    // Whatever is left with this anchor is not on the page.
    for (auto& s : searches)
      if (!s.done && s.spaced[s.anchor] == anchorByte) s.done = true;
  }
}

struct PageVariable {
  std::string_view name;
  std::string TLaunchingPageParams::*field;
};

}  // namespace

std::u16string ReadPageTitle(std::string_view page) {
  constexpr std::u16string_view kOpen = u"<TITLE>";
  constexpr std::u16string_view kClose = u"</TITLE>";
  LineReader lines(page);
  std::string_view line;
  for (size_t number = 1; number <= kTitleLines && lines.Next(line); ++number) {
    const std::u16string wide = Utf8ToWide(std::string(line));
    const size_t open = FindNoCase(wide, kOpen);
    const size_t close = FindNoCase(wide, kClose);
    if (open == std::u16string::npos || close == std::u16string::npos) continue;
    const size_t textStart = open + kOpen.size();
    if (close < textStart) return {};
    return DecodeQuotes(std::u16string_view(wide).substr(textStart, close - textStart));
  }
  return {};
}

std::string ReadPageVariable(std::string_view page, std::string_view compactForm,
                             std::string_view spacedForm) {
  VariableSearch search(compactForm, spacedForm);
  FindVariables(page, std::span(&search, 1));
  return std::string(search.value);
}

bool ReadLaunchingPageParams(std::string_view page, TLaunchingPageParams& params) {
  static const std::array<PageVariable, 5> kVariables = {{
      {"urlOfFlipBook", &TLaunchingPageParams::UrlOfFlipBook},
      {"urlOfMain", &TLaunchingPageParams::UrlOfMain},
      {"urlOfAdditionalControl", &TLaunchingPageParams::UrlOfAdditionalControl},
      {"flatstructure", &TLaunchingPageParams::FlatStructure},
      {"useFullScreen", nullptr},
  }};
  params.Title = ReadPageTitle(page);

  std::array<std::string, kVariables.size()> compact;
  std::array<std::string, kVariables.size()> spaced;
  std::array<VariableSearch, kVariables.size()> searches;
  for (size_t i = 0; i < kVariables.size(); ++i) {
    compact[i] = std::string(kVariables[i].name) + "=\"";
    spaced[i] = std::string(kVariables[i].name) + " = \"";
    searches[i] = VariableSearch(compact[i], spaced[i]);
  }
  FindVariables(page, searches);
  for (size_t i = 0; i < kVariables.size(); ++i)
    if (kVariables[i].field) params.*kVariables[i].field = std::string(searches[i].value);
  params.UseFullScreen = searches.back().value == "1";

  if (params.UrlOfFlipBook.empty() || params.UrlOfMain.empty()) return false;
  std::string bookFiles;
  if (params.UrlOfAdditionalControl.empty())
    bookFiles = FileNameWithoutExt(params.UrlOfFlipBook) + "_opf_files\\";
  else if (params.FlatStructure.empty())
    bookFiles = ExtractFilePath(ToBackslashPath(params.UrlOfAdditionalControl));
  params.BookFilesDir = ExtractFilePath(platform::GetModuleFileNameA()) + bookFiles;
  return true;
}
