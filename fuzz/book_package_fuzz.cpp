// The package descriptor: any bytes through the XML adapter (every element, name and attribute
// read), and ReadBookId end to end through a file in the simulated volume.
//
// Checked meaning: ReadBookId never raises; a file read gives what the rule gives on the same bytes
// parsed in memory; a UTF-8 byte-order mark in front changes nothing; attribute names are matched
// without regard to letter case.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "config/BookPackage.h"
#include "config/XMLParser.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Text.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kPath = "C:\\Book\\book.opf";
constexpr size_t kMaxElements = 20000;

// Parses like ReadBookId does: a failed parse leaves whatever the document holds.
void ParseQuietly(const std::string& bytes, TXMLDocument& document) {
  try {
    TXMLParser().Parse(bytes, document);
  } catch (const std::exception&) {
  }
}

// The identity by the rule, over a document parsed in memory.
std::string IdentityByRule(const TXMLDocument& document) {
  const TXMLElement root = document.DocumentElement();
  if (root.IsNone() || platform::AnsiLowerCase(root.Name()) != "package") return {};
  for (TXMLElement e = root.FirstChildElement(); e; e = e.NextSiblingElement())
    if (platform::AnsiLowerCase(e.Name()) == "drm_enabled") return e.GetAttribute("bookid");
  return {};
}

// Visits every element, depth first, reading what the launcher may read of it.
void WalkAll(const TXMLDocument& document) {
  std::vector<TXMLElement> pending;
  if (TXMLElement root = document.DocumentElement()) pending.push_back(root);
  for (size_t visited = 0; !pending.empty() && visited < kMaxElements; ++visited) {
    const TXMLElement e = pending.back();
    pending.pop_back();
    const std::string name = e.Name();
    fuzz::RequireEqual(e.GetAttribute("bookid"), e.GetAttribute("BookID"), "attribute names ignore case");
    (void)e.GetAttribute(name);
    if (TXMLElement next = e.NextSiblingElement()) pending.push_back(next);
    if (TXMLElement child = e.FirstChildElement()) pending.push_back(child);
  }
}

std::string BookIdOfFile(const std::string& bytes) {
  sim::AddFile(kPath, bytes);
  try {
    return ReadBookId(kPath);
  } catch (...) {
    fuzz::Fail("ReadBookId raised");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  TXMLDocument document;
  std::string stripped = bytes;
  StripUtf8Bom(stripped);
  fuzz::RequireEqual(stripped, bytes.compare(0, 3, kBom) == 0 && size >= 3 ? bytes.substr(3) : bytes,
                     "byte-order mark removal");
  ParseQuietly(stripped, document);
  WalkAll(document);

  const std::string id = BookIdOfFile(bytes);
  fuzz::RequireEqual(id, IdentityByRule(document), "identity from the file");
  if (bytes.compare(0, 3, kBom) != 0)
    fuzz::RequireEqual(BookIdOfFile(kBom + bytes), id, "identity with a byte-order mark in front");
  return 0;
}
