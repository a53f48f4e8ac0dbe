// The reader's data on the engine's road: the restore script run in Node against a stand-in of
// the page's storages, the record, and the save into the two stores on the simulated volume.
#include <gtest/gtest.h>

#include <optional>

#include "EngineNode.h"
#include "ReaderDataFixture.h"
#include "solformat/Amf0Values.h"
#include "readerdata/Base64.h"
#include "readerdata/EngineData.h"
#include "support/SolBuilder.h"

namespace {

using namespace readerdatatest;
using namespace solbuilder;
using enginenode::Items;
using enginenode::Page;
using readerdata::DecodeBase64;
using readerdata::EncodeBase64;

const std::string kRecords = kAppData + "\\QuiroSys\\PWVantroViewer\\EngineRecords\\" + kBookId;
const std::string kHost = "book.pagewickvantro.example";
const std::string kKey = kHost + "//BOOK1_notes";
const std::string kFile = "\\BOOK1_notes.sol";

const AmfValue kNote = Typed("com.example.Note", {{"page", Num(12)}, {"text", Text("margin")}});

std::string Notes(double count, const AmfValue& note = kNote) {
  return Sol("BOOK1_notes", {{"note", note}, {"count", Num(count)}});
}
std::string Lossy(const std::string& bytes) { return solformat::WriteSol(solformat::LossyForm(*solformat::ReadSol(bytes))); }
std::string B64(const std::string& bytes) { return EncodeBase64(bytes); }
std::string Answer(const Items& items) { return nlohmann::json(items).dump(); }

class EngineDataTest : public ReaderDataTest {
protected:
  void SetUp() override {
    ReaderDataTest::SetUp();
    sim::AddFolder(kData);
  }
  // What an opening does: the restore script in a fresh session of the engine.
  static enginenode::Outcome Open(Page page) {
    const TEngineRestore restore = PrepareEngineRestore(kDataFolder, kBookId);
    return enginenode::Run(restore.script, page);
  }
};

// --- Folders ----------------------------------------------------------------------------------

TEST_F(EngineDataTest, EngineFoldersBesideTheCustomizedFolder) {
  EXPECT_EQ(GetEngineDataFolder(), kAppData + "\\QuiroSys\\PWVantroViewer\\Engine");
  EXPECT_EQ(GetEngineRecordFolder(kBookId), kRecords);
  sim::SetReadOnlyMedium("C:\\users\\reader\\AppData");  // the next base is taken, as for Customized
  EXPECT_EQ(GetEngineDataFolder(), "C:\\ProgramData\\QuiroSys\\PWVantroViewer\\Engine");
}

// --- The restore ------------------------------------------------------------------------------

TEST_F(EngineDataTest, RestoreChoosesTheStoredCopiesAsThePlayersRoadDoes) {
  sim::AddFile(kPerBook + "\\BOOK1_a.sol", "customized a", t0);
  sim::AddFile(kData + "\\BOOK1_A.SOL", "data a, newer", t0 + 2 * kSecond);
  sim::AddFile(kPerBook + "\\BOOK1_b.sol", "customized b", t0 + 2 * kSecond);
  sim::AddFile(kData + "\\BOOK1_b.sol", "data b", t0);
  sim::AddFile(kData + "\\BOOK1_c.sol", "only data", t0);
  sim::AddFile(kData + "\\BOOK1_caf\xE9.sol", "a name in the code page", t0);
  sim::AddFile(kData + "\\BOOK1_d.txt", "not an object", t0);
  sim::AddFile(kData + "\\BOOK2_x.sol", "another book", t0);
  sim::AddFile(kData + "\\book1_lower.sol", "letter case differs", t0);
  sim::AddFile(kData + "\\sub\\BOOK1_sub.sol", "in a subfolder", t0);
  const auto before = Snapshot();
  const TEngineRestore restore = PrepareEngineRestore(kDataFolder, kBookId);
  EXPECT_EQ(Snapshot(), before);  // the restore only reads
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& item : restore.items) items.emplace_back(item.key, *DecodeBase64(item.value));
  EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"localhost//BOOK1_a", "data a, newer"},
                                                                     {"localhost//BOOK1_b", "customized b"},
                                                                     {"localhost//BOOK1_c", "only data"},
                                                                     {"localhost//BOOK1_caf\xC3\xA9", "a name in the code page"}}));
  for (const char c : restore.script) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  const auto engine = enginenode::Run(restore.script, Page{});
  EXPECT_EQ(engine.local, (Items{{kHost + "//BOOK1_a", B64("data a, newer")},
                                 {kHost + "//BOOK1_b", B64("customized b")},
                                 {kHost + "//BOOK1_c", B64("only data")},
                                 {kHost + "//BOOK1_caf\xC3\xA9", B64("a name in the code page")},
                                 {"pwv-saves", "{\"BOOK1\":0}"}}));
}

TEST_F(EngineDataTest, NothingToRestoreAndUnusableIdentities) {
  EXPECT_TRUE(PrepareEngineRestore(kDataFolder, kBookId).script.empty());
  sim::AddFile(kData + "\\..sol", "x", t0);
  sim::AddFile("C:\\Book\\resources\\BOOK1_up.sol", "outside", t0);
  for (const std::string id : {"", ".", "..", "BOOK1\\..", "a/b", "a:b"}) {
    const TEngineRestore restore = PrepareEngineRestore(kDataFolder, id);
    EXPECT_TRUE(restore.items.empty()) << id;
    EXPECT_TRUE(restore.script.empty()) << id;
  }
}

// Which wins at an opening: the stored copy, or the engine's item. Only an engine item that
// differs from the record is newer than every stored copy (the movie changed it after the last
// restore or save that the launcher saw through).
TEST_F(EngineDataTest, TheRecordDecidesBetweenTheEnginesItemAndTheStoredCopy) {
  struct Case {
    const char* what;
    std::optional<std::string> record, engine;
    int storedAge;  // seconds after t0
    bool engineWins;
  };
  const std::string stored = Notes(5);
  const Case cases[] = {
      {"empty engine, no record", std::nullopt, std::nullopt, 0, false},
      {"empty engine, a record", Notes(4), std::nullopt, 0, false},
      {"engine equal to the record", Notes(4), Notes(4), 0, false},
      {"engine holds the emulator's rewrite of the record", Notes(4), Lossy(Notes(4)), 0, false},
      {"engine differs from the record, older stored copy", Notes(4), Notes(6), -3600, true},
      {"engine differs from the record, newer stored copy", Notes(4), Notes(6), 3600, true},
      {"engine holds the stored copy's own bytes, record older", Notes(4), stored, 0, true},
      {"no record, engine item", std::nullopt, Notes(6), 0, true},
  };
  for (const auto& c : cases) {
    sim::Reset();
    SetUp();
    sim::AddFile(kPerBook + kFile, stored, t0 + c.storedAge * kSecond);
    if (c.record) sim::AddFile(kRecords + kFile, *c.record, t0);
    Page page;
    page.local["book.pagewickvantro.example//other"] = "left alone";
    if (c.engine) page.local[kKey] = B64(*c.engine);
    const auto engine = Open(page);
    EXPECT_EQ(engine.local.at(kKey), B64(c.engineWins ? *c.engine : stored)) << c.what;
    EXPECT_EQ(engine.local.at("book.pagewickvantro.example//other"), "left alone") << c.what;
    EXPECT_EQ(engine.session.at("pwv-restored"), "1") << c.what;
  }
}

TEST_F(EngineDataTest, OncePerOpeningInTheTopDocumentOfTheBooksHost) {
  sim::AddFile(kPerBook + kFile, Notes(5), t0);
  // A reload in the same session: the movie's newer item of the first document stays.
  Page reload;
  reload.loads = 2;
  reload.between[kKey] = B64(Notes(6));
  EXPECT_EQ(Open(reload).local.at(kKey), B64(Notes(6)));
  // A session that already restored restores no more.
  Page restored;
  restored.session["pwv-restored"] = "1";
  EXPECT_TRUE(Open(restored).local.empty());
  // Frames and documents without a host (the first blank page) leave everything alone.
  Page frame;
  frame.frame = true;
  EXPECT_TRUE(Open(frame).local.empty());
  Page blank;
  blank.protocol = "about:";
  blank.hostname = "";
  const auto nothing = Open(blank);
  EXPECT_TRUE(nothing.local.empty());
  EXPECT_TRUE(nothing.session.empty());
  // A page from the disk: the emulator's host is "localhost".
  Page file;
  file.protocol = "file:";
  file.hostname = "";
  EXPECT_EQ(Open(file).local, (Items{{"localhost//BOOK1_notes", B64(Notes(5))}, {"pwv-saves", "{\"BOOK1\":0}"}}));
}

TEST_F(EngineDataTest, RecordHoldsTheRestoredBytes) {
  sim::AddFile(kPerBook + kFile, Notes(5), t0);
  const TEngineRestore restore = PrepareEngineRestore(kDataFolder, kBookId);
  std::vector<TEngineItem> items = restore.items;
  items.push_back({"localhost/sub/BOOK1_x", B64("other path")});
  items.push_back({"localhost//BOOK2_x", B64("other book")});
  items.push_back({"localhost//BOOK1_bad", "not base64!"});
  RecordEngineItems(kBookId, items);
  EXPECT_EQ(sim::ListTree(kAppData + "\\QuiroSys\\PWVantroViewer\\EngineRecords"),
            (std::vector<std::string>{kRecords, kRecords + kFile}));
  EXPECT_EQ(sim::FileContent(kRecords + kFile), Notes(5));
  // The next opening finds the engine holding the record: the stored copy wins again.
  sim::AddFile(kPerBook + kFile, Notes(7), t0 + 10 * kSecond);
  Page page;
  page.local[kKey] = B64(Notes(5));
  EXPECT_EQ(Open(page).local.at(kKey), B64(Notes(7)));
  // An identity that can't name a folder records nothing.
  const auto before = Snapshot();
  RecordEngineItems("..", {{"localhost//..x", B64("x")}});
  EXPECT_EQ(Snapshot(), before);
}

// --- The save ---------------------------------------------------------------------------------

// Stores and record as an opening left them: the same file everywhere, an hour old.
class EngineSaveTest : public EngineDataTest {
protected:
  void Stored(const std::string& bytes) {
    sim::AddFile(kPerBook + kFile, bytes, t0);
    sim::AddFile(kData + kFile, bytes, t0);
    sim::AddFile(kRecords + kFile, bytes, t0);
  }
  static bool Save(const std::string& engineBytes) {
    return SaveEngineItems(kDataFolder, kBookId, Answer({{kKey, B64(engineBytes)}}));
  }
  void ExpectStores(const std::string& bytes, std::optional<platform::FILETIME64> age, const char* what) {
    for (const std::string& path : {kPerBook + kFile, kData + kFile}) {
      EXPECT_EQ(sim::FileContent(path), bytes) << what << ": " << path;
      if (age) {
        EXPECT_EQ(sim::LastWriteTime(path), *age) << what << ": " << path;
      }
    }
    EXPECT_EQ(sim::FileContent(kRecords + kFile), bytes) << what;
  }
};

TEST_F(EngineSaveTest, TheEmulatorsLossesAloneLeaveTheStoresAsTheyAre) {
  const std::string withXml = Sol("BOOK1_notes", {{"x", Xml("<?xml version=\"1.0\"?><notes n=\"2\"/>")}});
  const std::string withDate = Sol("BOOK1_notes", {{"when", Date(1.6e12, -120)}, {"count", Num(1)}});
  const std::string all = Sol("BOOK1_notes", {{"o", Obj({{"n", kNote}, {"d", Date(7, 60)}})}, {"x", Xml("<?xml version=\"1.0\"?>\n<a/>")}});
  const std::pair<const char*, std::string> cases[] = {
      {"typed object made plain", Notes(3)}, {"xml declaration dropped", withXml},
      {"date zone made 0", withDate}, {"all three, nested", all}, {"no loss at all", Notes(3)},
  };
  for (const auto& [what, original] : cases) {
    sim::Reset();
    SetUp();
    Stored(original);
    const std::string engine = std::string(what) == "no loss at all" ? original : Lossy(original);
    if (std::string(what) != "no loss at all") {
      ASSERT_NE(engine, original) << what;
    }
    const auto before = Snapshot();
    EXPECT_TRUE(Save(engine)) << what;
    EXPECT_EQ(Snapshot(), before) << what;
    ExpectStores(original, t0, what);
  }
}

TEST_F(EngineSaveTest, UnchangedObjectOnlyFillsAStoreThatLacksIt) {
  sim::AddFile(kPerBook + kFile, Notes(3), t0);
  sim::AddFile(kRecords + kFile, Notes(3), t0);
  EXPECT_TRUE(Save(Lossy(Notes(3))));
  EXPECT_EQ(sim::LastWriteTime(kPerBook + kFile), t0);
  EXPECT_EQ(sim::FileContent(kData + kFile), Notes(3));  // the stored form, not the emulator's
}

// An XML value whose declaration the emulator drops, keeping the line break after it (the
// engine's text is the one Ruffle 0.6.0 wrote for it), through two openings and closes.
TEST_F(EngineSaveTest, XmlDeclarationSurvivesOpeningsAndCloses) {
  const std::string notes = "\n<notes><note page=\"3\">Read again</note></notes>";
  auto file = [](const std::string& doc, double count) {
    return Sol("BOOK1_notes", {{"doc", Xml(doc)}, {"count", Num(count)}});
  };
  const std::string stored = file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + notes, 3);
  Stored(stored);
  // The movie changed nothing: the stores keep their bytes and age.
  const auto before = Snapshot();
  EXPECT_TRUE(Save(file(notes, 3)));
  EXPECT_EQ(Snapshot(), before);
  // The next opening finds the emulator's rewrite in the engine: not newer, the stored copy goes in.
  Page page;
  page.local[kKey] = B64(file(notes, 3));
  EXPECT_EQ(Open(page).local.at(kKey), B64(stored));
  EXPECT_TRUE(Save(file(notes, 3)));
  EXPECT_EQ(Snapshot(), before);
  // The movie changed the counter beside it: the declaration stays.
  EXPECT_TRUE(Save(file(notes, 4)));
  ExpectStores(file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + notes, 4), sim::Now(), "count changed");
}

// A movie that keeps its state in one object changed its counter: every other value inside keeps
// its stored form.
TEST_F(EngineSaveTest, ACounterInsideAStateObjectChangesAlone) {
  auto file = [](double count, bool lost) {
    // The player's ECMA array of notes; the emulator loses the class name and the zone in it.
    const AmfValue notes = Ecma({{"0", lost ? Obj({{"page", Num(12)}, {"text", Text("margin")}}) : kNote},
                                 {"1", Date(1.6e12, lost ? 0 : -120)}});
    return Sol("BOOK1_notes", {{"state", Obj({{"notes", notes}, {"count", Num(count)}})}});
  };
  Stored(file(3, false));
  EXPECT_TRUE(Save(file(4, true)));
  ExpectStores(file(4, false), sim::Now(), "count changed");
}

TEST_F(EngineSaveTest, AChangedNumberBesideATypedObjectKeepsTheTypedObject) {
  Stored(Notes(3));
  EXPECT_TRUE(Save(Lossy(Notes(4))));
  ExpectStores(Notes(4), sim::Now(), "count changed");
}

TEST_F(EngineSaveTest, WhatTheMovieChangedIsStoredEvenWhereTheFormIsLost) {
  Stored(Notes(3));
  const std::string changed = Notes(3, Obj({{"page", Num(13)}, {"text", Text("margin")}}));
  EXPECT_TRUE(Save(changed));
  ExpectStores(changed, sim::Now(), "note changed");
}

TEST_F(EngineSaveTest, FilesHoldingReferences) {
  // The player numbers every complex value; "again" names the first object, "later" the note.
  const std::string stored = Sol("BOOK1_notes", {{"first", Obj({{"k", Num(1)}})}, {"note", kNote},
                                                 {"again", Ref(0)}, {"later", Ref(1)}, {"count", Num(3)}});
  const std::string engineForm = Sol("BOOK1_notes", {{"first", Obj({{"k", Num(1)}})}, {"note", Obj({{"page", Num(12)}, {"text", Text("margin")}})},
                                                     {"again", Ref(0)}, {"later", Ref(1)}, {"count", Num(3)}});
  ASSERT_EQ(engineForm, Lossy(stored));
  Stored(stored);
  // Unchanged apart from the class name: untouched.
  EXPECT_TRUE(Save(engineForm));
  ExpectStores(stored, t0, "references, unchanged");
  // The count changed: the class name comes back and the references still name the same objects.
  const std::string engineChanged = Sol("BOOK1_notes", {{"first", Obj({{"k", Num(1)}})}, {"note", Obj({{"page", Num(12)}, {"text", Text("margin")}})},
                                                        {"again", Ref(0)}, {"later", Ref(1)}, {"count", Num(4)}});
  EXPECT_TRUE(Save(engineChanged));
  const std::string expected = Sol("BOOK1_notes", {{"first", Obj({{"k", Num(1)}})}, {"note", kNote},
                                                   {"again", Ref(0)}, {"later", Ref(1)}, {"count", Num(4)}});
  ExpectStores(expected, sim::Now(), "references, count changed");
  EXPECT_TRUE(solformat::SameValues(*solformat::ReadSol(expected), *solformat::ReadSol(engineChanged), true));
}

// The launcher was killed with the book open (or its engine died before the save): the movie's
// data stayed in the engine only. The next opening keeps it, whatever the stored copies' ages,
// and its close stores it.
TEST_F(EngineSaveTest, KilledLauncherOrDeadEngineLoseNothing) {
  for (const int storedAge : {-3600, 3600}) {
    sim::Reset();
    SetUp();
    sim::AddFile(kPerBook + kFile, Notes(3), t0 + storedAge * kSecond);
    sim::AddFile(kData + kFile, Notes(3), t0 + storedAge * kSecond);
    sim::AddFile(kRecords + kFile, Notes(3), t0);
    // The dead engine's close: no answer, nothing written.
    const auto before = Snapshot();
    EXPECT_FALSE(SaveEngineItems(kDataFolder, kBookId, "null"));
    EXPECT_EQ(Snapshot(), before);
    // The next opening: the engine holds the movie's count 4, which the record never saw.
    Page page;
    page.local[kKey] = B64(Lossy(Notes(4)));
    page.saveExpression = EngineSaveScript(kBookId);
    const auto engine = Open(page);
    EXPECT_EQ(engine.local.at(kKey), B64(Lossy(Notes(4)))) << storedAge;
    // Its close stores the count, class name kept.
    EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, engine.saved));
    ExpectStores(Notes(4), sim::Now(), "after the kill");
  }
}

TEST_F(EngineSaveTest, TheSaveScriptTakesTheBooksItemsOnly) {
  Page page;
  page.local = {{kKey, B64(Notes(3))},
                {kHost + "//BOOK2_notes", B64("another book")},
                {kHost + "/sub/BOOK1_deeper", B64("another local path")},
                {kHost + "//BOOK1_broken", "not base64"},
                {kHost + "//book1_case", B64("letter case differs")},
                {"unrelated", "x"}};
  page.saveExpression = EngineSaveScript(kBookId);
  const auto engine = enginenode::Run("", page);
  EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, engine.saved));
  EXPECT_EQ(sim::ListTree(kData), (std::vector<std::string>{kData + kFile}));
  EXPECT_EQ(sim::ListTree(kPerBook), (std::vector<std::string>{kPerBook + kFile}));
  EXPECT_EQ(sim::FileContent(kData + kFile), Notes(3));
  EXPECT_EQ(sim::FileContent(kRecords + kFile), Notes(3));
  // Nothing of the book: an empty object.
  EXPECT_EQ(EngineSaveScript(".."), "({})");
  // The identity as a script literal, in plain ASCII.
  EXPECT_NE(EngineSaveScript("caf\xE9\"'").find("(\"caf\\u00e9\\\"'\")"), std::string::npos);
}

// The emulator's rewrite may differ from the predicted one in ways that change no value (here the
// ECMA array's count field). The first opening can't know it and keeps the engine's item; the save
// finds the values unchanged, leaves the stores alone and remembers the form, so that the next
// opening knows the engine holds the record and a newer stored copy wins again.
TEST_F(EngineSaveTest, AnUnpredictedRewriteIsKnownAfterOneSave) {
  AmfValue list = Ecma({{"0", Text("first")}});
  const std::string stored = Sol("BOOK1_notes", {{"list", list}});
  list.count = 0;
  const std::string rewritten = Sol("BOOK1_notes", {{"list", list}});
  Stored(stored);
  Page page;
  page.local[kKey] = B64(rewritten);
  page.saveExpression = EngineSaveScript(kBookId);
  auto engine = Open(page);
  EXPECT_EQ(engine.local.at(kKey), B64(rewritten));
  EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, engine.saved));
  ExpectStores(stored, t0, "rewrite unchanged");
  EXPECT_EQ(sim::FileContent(kRecords + kFile + ".seen"), rewritten);
  const std::string newer = Sol("BOOK1_notes", {{"list", Ecma({{"0", Text("from another machine")}})}});
  sim::AddFile(kData + kFile, newer, t0 + 60 * kSecond);
  engine = Open(page);
  EXPECT_EQ(engine.local.at(kKey), B64(newer));
  // A save of other bytes makes the seen form stale: it goes.
  EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, nlohmann::json(engine.local).dump()));
  EXPECT_EQ(sim::FileContent(kRecords + kFile), newer);
  EXPECT_FALSE(sim::Exists(kRecords + kFile + ".seen"));
}

TEST_F(EngineSaveTest, ATargetHoldingTheBytesKeepsItsAge) {
  sim::AddFile(kPerBook + kFile, Notes(4), t0);  // already the new bytes
  sim::AddFile(kData + kFile, Notes(3), t0);
  sim::AddFile(kRecords + kFile, Notes(3), t0);
  EXPECT_TRUE(Save(Notes(4)));
  EXPECT_EQ(sim::LastWriteTime(kPerBook + kFile), t0);
  EXPECT_EQ(sim::FileContent(kData + kFile), Notes(4));
  EXPECT_EQ(sim::LastWriteTime(kData + kFile), sim::Now());
  // No record yet (a first opening on this road): the chosen stored copy stands in for it.
  sim::Reset();
  SetUp();
  sim::AddFile(kPerBook + kFile, Notes(3), t0);
  sim::AddFile(kData + kFile, Notes(3), t0);
  EXPECT_TRUE(Save(Lossy(Notes(3))));
  ExpectStores(Notes(3), t0, "no record, unchanged");
}

TEST_F(EngineSaveTest, ReadOnlyBookUnreadableAnswersAndUnusableIdentitiesSaveNothing) {
  Stored(Notes(3));
  const auto before = Snapshot();
  for (const std::string answer : {"null", "", "[]", "{\"a\":", "\"text\"", "{\"x\": \xff}"})
    EXPECT_FALSE(SaveEngineItems(kDataFolder, kBookId, answer)) << answer;
  for (const std::string id : {".", "..", "a\\b", "a/b", "a:b"})
    EXPECT_FALSE(SaveEngineItems(kDataFolder, id, Answer({{"localhost//" + id + "x", B64(Notes(4))}}))) << id;
  EXPECT_EQ(Snapshot(), before);
  // A book on a read-only medium: nothing anywhere, the record included, so the engine's newer
  // item wins at the next opening.
  sim::AddFile("D:\\Book\\resources\\_mydata_" + kFile, Notes(3), t0);
  sim::SetReadOnlyMedium("D:\\");
  EXPECT_TRUE(SaveEngineItems("D:\\Book\\files\\..\\resources\\_mydata_\\", kBookId, Answer({{kKey, B64(Notes(4))}})));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EngineSaveTest, AStoreThatRefusesTheBytesLeavesTheRecordBehind) {
  Stored(Notes(3));
  sim::SetLocked(kData + kFile, true);
  EXPECT_TRUE(Save(Notes(4)));
  EXPECT_EQ(sim::FileContent(kPerBook + kFile), Notes(4));
  EXPECT_EQ(sim::FileContent(kData + kFile), Notes(3));
  EXPECT_EQ(sim::FileContent(kRecords + kFile), Notes(3));  // the engine's item stays newer
  EXPECT_EQ(sim::ListTree(kData), (std::vector<std::string>{kData + kFile}));  // no temporary file left
  sim::SetLocked(kData + kFile, false);
  EXPECT_TRUE(Save(Notes(4)));
  ExpectStores(Notes(4), std::nullopt, "unlocked");
}

}  // namespace
