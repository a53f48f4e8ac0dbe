// Simulated process arguments and code pages (ANSI code page 1252).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimText.h"

namespace {

// The default command line is this path in quotes, so CommandLineArgs gives no arguments after a
// reset.
const std::string kDefaultModule = "C:\\Book\\pagewickvantro.exe";
std::string commandLine;
std::string moduleFileName;

void ResetText() {
  moduleFileName = kDefaultModule;
  commandLine = "\"" + kDefaultModule + "\"";
}
sim::ResetHook hook(&ResetText);

// Code page 1252, bytes 0x80..0x9F; 0 marks an unassigned byte (mapped to the same code point).
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F and unassigned ones keep their value: 0x80 gives U+20AC, 0x81 gives
// U+0081, 0xE9 gives U+00E9.
char16_t From1252(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F && k1252High[c - 0x80] != 0) return k1252High[c - 0x80];
  return c;
}

// A unit without a 1252 byte becomes '?'.
bool To1252(char16_t u, char& out) {
  // Units that are their own byte in 1252: ASCII and U+00A0..U+00FF.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    out = static_cast<char>(u);
    return true;
  }
  // Reverse search of the table; unassigned bytes map back to themselves, so U+0081 gives 0x81,
  // and U+2013 (index 0x16) gives 0x96.
  for (int i = 0; i < 32; ++i) {
    if ((k1252High[i] == u && u != 0) || (k1252High[i] == 0 && u == 0x80 + i)) {
      out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  out = '?';
  return false;
}

// Windows' best fit for code page 1252, as far as it is modelled: the full-width forms of the
// ASCII characters (U+FF01..U+FF5E) become those characters, "\\", ".", "/" and ":" included.
bool BestFit1252(char16_t u, char& out) {
  // Example: U+FF3C gives 0xFF3C - 0xFF01 + 0x21 = 0x5C, a backslash; U+FF0E gives '.'.
  if (u >= 0xFF01 && u <= 0xFF5E) {
    out = static_cast<char>(u - 0xFF01 + 0x21);
    return true;
  }
  return false;
}

// Each lead byte outside 0x00..0x7F, 0xC2..0xF4 gives one U+FFFD. Example: E2 82 AC builds 0x2,
// then 0x82, then 0x20AC.
void AppendUtf8Decoded(const unsigned char* s, int n, std::u16string& out) {
  int i = 0;
  while (i < n) {
    unsigned c = s[i];
    unsigned cp = 0;
    int len = 0;
    if (c < 0x80) { cp = c; len = 1; }
    else if (c >= 0xC2 && c <= 0xDF) { cp = c & 0x1F; len = 2; }
    else if (c >= 0xE0 && c <= 0xEF) { cp = c & 0x0F; len = 3; }
    else if (c >= 0xF0 && c <= 0xF4) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // k counts the bytes taken, lead included; it stops at a byte that is not a continuation, or
    // at the end of input, so that byte starts the next sequence.
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned cc = s[i + k];
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects truncated sequences, overlong 3- and 4-byte forms, surrogate code points and values
    // above U+10FFFF.
    bool bad = k < len || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF);
    // Skips only the bytes taken: E2 82 41 gives U+FFFD, then 'A'.
    if (bad) { out.push_back(0xFFFD); i += (k > 1 ? k : 1); continue; }
    // Supplementary code points become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
    // D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
}

// A high surrogate followed by a low one is joined into one code point; any lone surrogate is
// encoded as U+FFFD (EF BF BD).
void AppendUtf8Encoded(const char16_t* s, int n, std::string& out) {
  for (int i = 0; i < n; ++i) {
    unsigned cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
    else if (cp < 0x10000) { out.push_back(static_cast<char>(0xE0 | (cp >> 12))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
    else { out.push_back(static_cast<char>(0xF0 | (cp >> 18))); out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
  }
}

// destSize 0 asks only for the length, in units of T; a null or too small buffer is left untouched
// and gives 0.
template <typename T>
int Deliver(const std::basic_string<T>& converted, T* dest, int destSize) {
  const int needed = static_cast<int>(converted.size());
  if (destSize == 0) return needed;
  if (dest == nullptr || destSize < needed) {
    platform::SetLastError(122);  // ERROR_INSUFFICIENT_BUFFER
    return 0;
  }
  std::copy(converted.begin(), converted.end(), dest);
  return needed;
}

}  // namespace

namespace sim {

void SetCommandLine(const std::string& line) { commandLine = line; }
void SetModuleFileName(const std::string& path) { moduleFileName = path; }

// The program part gets no escape processing, and the result always has it as its first element,
// empty for an empty line.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  // CommandLineToArgvW rules: the program path ends at the next blank, or at the closing quote;
  // in later arguments 2n backslashes + quote give n backslashes and toggle quoting.
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  std::string prog;
  if (i < n && line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"') prog += line[i++];
    // The closing quote is skipped; without one the program takes the rest of the line.
    if (i < n) ++i;
  } else {
    while (i < n && line[i] != ' ' && line[i] != '\t') prog += line[i++];
  }
  args.push_back(prog);
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    // Within one argument, blanks end it only outside quotes.
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      size_t slashes = 0;
      while (i < n && line[i] == '\\') { ++slashes; ++i; }
      // Example: two backslashes and a quote give one backslash and toggle quoting; three
      // backslashes and a quote give one backslash and a literal quote.
      if (i < n && line[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          arg += '"';
          ++i;
        } else if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        // Backslashes that are not followed by a quote are kept as they are.
        arg.append(slashes, '\\');
        // Takes the next character unless it is a blank outside quotes, which ends the argument on
        // the next loop test.
        if (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

std::u16string DecodeAnsi(const std::string& s) {
  std::u16string out;
  for (unsigned char c : s) out.push_back(From1252(c));
  return out;
}

// Units with no 1252 byte come out as '?'; no best fit is applied here.
std::string EncodeAnsi(const std::u16string& s) {
  std::string out;
  for (char16_t u : s) {
    char c;
    To1252(u, c);
    out.push_back(c);
  }
  return out;
}

// ASCII and Latin-1 capitals shift by 32, except 0xD7; 0x8A, 0x8C and 0x8E become 0x9A, 0x9C and
// 0x9E, and 0x9F becomes 0xFF. 0xDF is left as it is.
unsigned char AnsiLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
  if (c == 0x9F) return 0xFF;
  return c;
}

// The mirror of AnsiLower: 0xF7 stays, 0xFF becomes 0x9F.
unsigned char AnsiUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
  if (c == 0xFF) return 0x9F;
  return c;
}

std::string AnsiUpperCase(const std::string& text) {
  std::string out = text;
  for (auto& c : out) c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace sim

namespace platform {

// Drops the program part, so only the arguments after it are returned.
std::vector<std::string> CommandLineArgs() {
  auto args = sim::SplitCommandLine(commandLine);
  args.erase(args.begin());
  return args;
}

std::string GetModuleFileNameA() { return moduleFileName; }

UINT GetACP() { return 1252; }

std::string AnsiLowerCase(const std::string& text) {
  std::string out = text;
  for (auto& c : out) c = static_cast<char>(sim::AnsiLower(static_cast<unsigned char>(c)));
  return out;
}

// Flags are ignored, and any code page other than CP_UTF8 is treated as 1252. A null source,
// length 0 or negative destSize fails with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, const char* source, int sourceLength,
                        char16_t* dest, int destSize) {
  if (source == nullptr || sourceLength == 0 || destSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  int n = sourceLength;
  // A negative length counts through the terminating null: "ab" gives n = 3, and the result
  // includes the terminator.
  if (n < 0) n = static_cast<int>(std::char_traits<char>::length(source)) + 1;
  std::u16string out;
  if (codePage == CP_UTF8) AppendUtf8Decoded(s, n, out);
  else for (int i = 0; i < n; ++i) out.push_back(From1252(s[i]));
  return Deliver(out, dest, destSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceLength,
                        char* dest, int destSize) {
  if (source == nullptr || sourceLength == 0 || destSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int n = sourceLength;
  if (n < 0) n = static_cast<int>(std::char_traits<char16_t>::length(source)) + 1;
  std::string out;
  if (codePage == CP_UTF8) {
    AppendUtf8Encoded(source, n, out);
  } else {
    // Best fit applies unless WC_NO_BEST_FIT_CHARS is set: U+FF3C gives '\' with flags 0 and '?'
    // with the flag.
    const bool bestFit = (flags & WC_NO_BEST_FIT_CHARS) == 0;
    for (int i = 0; i < n; ++i) {
      char c;
      // BestFit1252 writes c only when it succeeds, so otherwise the '?' from To1252 stays.
      if (!To1252(source[i], c) && bestFit) BestFit1252(source[i], c);
      out.push_back(c);
    }
  }
  return Deliver(out, dest, destSize);
}

int CompareStringA(DWORD /*locale*/, DWORD flags, const std::string& a, const std::string& b) {
  // Byte order of the lower-cased texts, without making them: the storage search compares every
  // folder name it meets.
  const bool fold = (flags & NORM_IGNORECASE) != 0;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (fold) x = sim::AnsiLower(x), y = sim::AnsiLower(y);
    if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  // When one text is a prefix of the other, the shorter comes first: "ab" is less than "abc".
  return a.size() < b.size() ? CSTR_LESS_THAN : a.size() == b.size() ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

}  // namespace platform
