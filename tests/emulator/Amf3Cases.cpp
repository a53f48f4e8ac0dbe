// AMF3 stored files of ActionScript 3 movies, written by hand as the player writes them: one
// string table (entry names, member and class names, texts), one object table (objects, arrays,
// dates, XML, byte arrays) and one class layout table, all three across the whole file. The
// comments number each table's entries as the player fills them.
#include "tests/emulator/Amf3Bytes.h"
#include "tests/emulator/FormCases.h"

namespace emulatorforms {
namespace {

using namespace amf3bytes;

constexpr double kWhen = 1772357400000.0;  // 2026-03-01 09:30 UTC
const std::string kIndentedXml = "<notes>\n  <note page=\"1\">a</note>\n</notes>";

// A pwv.Note with its class layout in full: class name and member names take the next three
// strings of the table.
std::string NoteWithLayout(const std::string& text, int page) {
  return ObjectHead(2, false) + Name("pwv.Note") + Name("text") + Name("page") + String(text) + Int(page);
}

std::function<std::string(int)> File3(std::function<std::string()> entries) {
  return [entries](int count) {
    return Sol("pwvforms", entries() + Entry(Name("count"), Int(count)));
  };
}

}  // namespace

std::vector<FormCase> Amf3Cases() {
  return {
      // notes: s0, array o0; note o1 with layout 0 (s1 pwv.Note, s2 text, s3 page, s4 "first");
      // the second note o2 uses layout 0 again (s5 "second").
      {"as3-typed-notes", Era::As3, File3([] {
         return Entry(Name("notes"), ArrayHead(2) + NoteWithLayout("first", 1) + ObjectWithLayout(0) +
                                         String("second") + Int(2));
       })},
      // notes: s0, array o0; the note o1 (s1 to s4), then the same note again as o1.
      {"as3-same-note-twice", Era::As3, File3([] {
         return Entry(Name("notes"), ArrayHead(2) + NoteWithLayout("kept twice", 7) + ObjectRef('\x0A', 1));
       })},
      // a: s0 = s1 "same text"; b: s2 = a reference to s1.
      {"as3-repeated-string", Era::As3, File3([] {
         return Entry(Name("a"), String("same text")) + Entry(Name("b"), StringRef(1));
       })},
      // note: s0, the note o0 (s1 to s4 "shared"); again: s5, a reference to o0 of the entry before.
      {"as3-reference-into-another-entry", Era::As3, File3([] {
         return Entry(Name("note"), NoteWithLayout("shared", 3)) + Entry(Name("again"), ObjectRef('\x0A', 0));
       })},
      {"as3-date", Era::As3, File3([] { return Entry(Name("when"), Date(kWhen)); })},
      {"as3-bytearray", Era::As3,
       File3([] { return Entry(Name("blob"), ByteArray(std::string("\x00\x01\x02\xFFpwv", 7))); })},
      {"as3-xml", Era::As3, File3([] { return Entry(Name("doc"), Xml(kIndentedXml)); })},
      {"as3-xml-flat", Era::As3, File3([] {
         return Entry(Name("doc"), Xml("<notes><note page=\"1\">a</note></notes>"));
       })},
      {"as3-xml-document", Era::As3, File3([] {
         return Entry(Name("doc"), XmlDocument("<?xml version=\"1.0\"?>\n<notes><note>a</note></notes>"));
       })},
      // state: s0, an anonymous dynamic object o0 (empty class name, never in the table) with
      // page (s1) = 3 and label (s2) = s3 "here".
      {"as3-dynamic-object", Era::As3, File3([] {
         return Entry(Name("state"), ObjectHead(0, true) + Name("") + Name("page") + Int(3) + Name("label") +
                                         String("here") + End());
       })},
      // A change inside an entry: book s0, a dynamic object o0 with count (s1) and a note o1 (s2,
      // layout 0: s3 pwv.Note, s4 text, s5 page, s6 "inside").
      {"as3-change-inside-entry", Era::As3, [](int count) {
         return Sol("pwvforms", Entry(Name("book"), ObjectHead(0, true) + Name("") + Name("count") + Int(count) +
                                                         Name("note") + NoteWithLayout("inside", 4) + End()) +
                                    Entry(NameRef(1), Int(count)));
       }},
      // All of the above in one file, as a book's notes movie keeps them.
      // notes s0, array o0 [note o1 (layout 0; s1 pwv.Note, s2 text, s3 page, s4 "first"),
      //   note o2 (layout 0, s5 "second"), o1 again]; title s6 = s7 "Notes"; heading s8 = s7;
      // first (the name is s4 again) = o1; when s9 = date o3; blob s10 = o4; doc s11 = o5.
      {"as3-book-notes", Era::As3, File3([] {
         return Entry(Name("notes"), ArrayHead(3) + NoteWithLayout("first", 1) + ObjectWithLayout(0) +
                                         String("second") + Int(2) + ObjectRef('\x0A', 1)) +
                Entry(Name("title"), String("Notes")) + Entry(Name("heading"), StringRef(7)) +
                Entry(NameRef(4), ObjectRef('\x0A', 1)) + Entry(Name("when"), Date(kWhen)) +
                Entry(Name("blob"), ByteArray(std::string("\x00\x01\x02\xFF", 4))) +
                Entry(Name("doc"), Xml(kIndentedXml));
       })},
  };
}

}  // namespace emulatorforms
