#include "config/BookPackage.h"

#include "config/XMLParser.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

void StripUtf8Bom(std::string& stream) {
  if (stream.size() >= 3 && stream.compare(0, 3, "\xEF\xBB\xBF") == 0) stream.erase(0, 3);
}

std::string ReadBookId(const std::string& path) {
  try {
    if (!platform::FileExists(path)) return {};
    TXMLParser parser;
    TXMLDocument document;
    try {
      std::string bytes = platform::LoadFileToMemory(path);
      StripUtf8Bom(bytes);
      parser.Parse(bytes, document);
    } catch (const std::exception&) {
      // Unreadable or malformed: the document is left empty and the search finds nothing.
    }
    const TXMLElement root = document.DocumentElement();
    if (root.IsNone() || platform::AnsiLowerCase(root.Name()) != "package") return {};
    for (TXMLElement e = root.FirstChildElement(); e; e = e.NextSiblingElement())
      if (platform::AnsiLowerCase(e.Name()) == "drm_enabled") return e.GetAttribute("bookid");
    return {};
  } catch (...) {
    // Whatever goes wrong, the book simply has no identity.
    return {};
  }
}
