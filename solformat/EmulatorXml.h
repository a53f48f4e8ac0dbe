// An XML value of an ActionScript 1/2 movie as the emulator writes it back into a stored file.
//
// The emulator keeps no XML text: it parses the stored text into a document and, when it writes
// the shared object again, writes that document's tree. So the text it writes is a function of the
// stored text, and a stored XML value that comes back as exactly that text is unchanged: the movie
// read the same tree.
#pragma once
#include <string>

namespace solformat {

// The text the emulator (Ruffle 0.6.0) writes for a stored XML text (UTF-8). Declarations, other
// processing instructions, comments and document types go wherever they are; an element without
// children is written "<a />", attributes in their order with double quotes, CDATA as text; text
// and attribute values are decoded (the five named entities and character references; anything
// else, a bare "&" included, kept as written) and written with <, >, &, ' and " as entities; white
// space is kept. Parsing stops at the first error (an unclosed markup, an end tag that does not
// close the open element, a bad attribute), keeping the tree read so far; elements left open at
// the end are closed. A text that is not UTF-8 is returned as it is (not modelled).
std::string EmulatorXmlText(const std::string& text);

// True when engine is what the emulator writes for stored after reading it once or again and
// again (a text it writes is not always read back the same: "<a/ >x</a/>" gives "<a/>x</a/>",
// which gives "<a />x"). Each rewrite is the emulator's, not the movie's.
bool IsEmulatorRewriteOf(const std::string& stored, const std::string& engine);

}  // namespace solformat
