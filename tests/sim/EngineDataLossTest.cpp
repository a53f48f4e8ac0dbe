// The reader's data on the engine's road where something goes wrong: engine items that are not
// the movie's, restores the engine refused, a launcher killed while it saves, and an engine that
// lost its last writes. The page scripts run in Node against a stand-in of the page's storages;
// the files live on the simulated volume.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "EngineNode.h"
#include "ReaderDataFixture.h"
#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "readerdata/Base64.h"
#include "readerdata/EngineData.h"
#include "readerdata/StoredObject.h"
#include "support/SolBuilder.h"

namespace {

using namespace readerdatatest;
using namespace solbuilder;
using enginenode::Items;
using enginenode::Page;
using readerdata::EncodeBase64;

const std::string kRecords = kAppData + "\\QuiroSys\\PWVantroViewer\\EngineRecords\\" + kBookId;
const std::string kKey = "book.pagewickvantro.example//BOOK1_notes";
const std::string kFile = "\\BOOK1_notes.sol";

std::string Notes(double count, const std::string& text = "margin") {
  return Sol("BOOK1_notes", {{"note", Typed("com.example.Note", {{"page", Num(12)}, {"text", Text(text)}})},
                             {"count", Num(count)}});
}
std::string B64(const std::string& bytes) { return EncodeBase64(bytes); }

// A stored file of the player's AMF3 era: the same header, AMF version 3, one integer entry.
std::string Amf3(const std::string& name) {
  std::string rest = std::string("TCSO\x00\x04\x00\x00\x00\x00", 10);
  rest += static_cast<char>(name.size() >> 8);
  rest += static_cast<char>(name.size() & 0xFF);
  rest += name + std::string("\x00\x00\x00\x03", 4) + std::string("\x0B" "count\x04\x07\x00", 9);
  std::string file("\x00\xBF", 2);
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(rest.size() >> shift);
  return file + rest;
}

class EngineDataLoss : public ReaderDataTest {
protected:
  void SetUp() override {
    ReaderDataTest::SetUp();
    sim::AddFolder(kData);
  }
  void Stored(const std::string& bytes, int ageSeconds = 0) {
    for (const auto& path : {kPerBook + kFile, kData + kFile}) sim::AddFile(path, bytes, t0 + ageSeconds * kSecond);
    sim::AddFile(kRecords + kFile, bytes, t0);
  }
  // An opening as the launcher makes it: the restore script in a fresh session, then the record
  // of what the page reports as written.
  static Items Opening(const Items& local, std::size_t quota = 0) {
    const TEngineRestore restore = PrepareEngineRestore(kDataFolder, kBookId);
    if (restore.script.empty()) return local;
    Page page;
    page.local = local;
    page.quota = quota;
    page.saveExpression = EngineRestoredScript();
    const auto engine = enginenode::Run(restore.script, page);
    RecordRestoredItems(kBookId, restore.items, engine.saved);
    return engine.local;
  }
  // The close: the save of the engine's answer, then the save's mark written into the engine.
  static Items Closing(const Items& local, bool mark = true) {
    Page page;
    page.local = local;
    page.saveExpression = EngineSaveScript(kBookId);
    EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, enginenode::Run("", page).saved));
    if (!mark) return local;
    page.saveExpression = EngineMarkScript(kBookId);
    return enginenode::Run("", page).local;
  }
  static std::string Movie(const Items& local) {
    const auto it = local.find(kKey);
    return it == local.end() ? "" : *readerdata::DecodeBase64(it->second);
  }
  void ExpectStores(const std::string& bytes, const std::string& what) {
    for (const auto& path : {kPerBook + kFile, kData + kFile, kRecords + kFile})
      EXPECT_EQ(sim::FileContent(path), bytes) << what << ": " << path;
  }
};

TEST(StoredObjectHeader, NameAndLengthOfEitherEra) {
  EXPECT_TRUE(readerdata::IsStoredObjectNamed(Notes(1), "BOOK1_notes"));
  EXPECT_TRUE(readerdata::IsStoredObjectNamed(Amf3("BOOK1_notes"), "BOOK1_notes"));
  EXPECT_TRUE(readerdata::IsStoredObjectNamed(Sol("caf\xC3\xA9", {}), "caf\xC3\xA9"));
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(Notes(1), "BOOK1_note"));
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(Notes(1), "BOOK1_notes2"));
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(Notes(1).substr(0, 40), "BOOK1_notes"));
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(Notes(1) + "x", "BOOK1_notes"));
  EXPECT_FALSE(readerdata::IsStoredObjectNamed("", "BOOK1_notes"));
  std::string version = Amf3("BOOK1_notes");
  version[version.find("BOOK1_notes") + 14] = 1;  // AMF version 1
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(version, "BOOK1_notes"));
  std::string magic = Notes(1);
  magic[6] = 'X';
  EXPECT_FALSE(readerdata::IsStoredObjectNamed(magic, "BOOK1_notes"));
}

// Only an engine item that is a stored object of that name can be newer than the stored copies:
// anything else gets the stored copy at the restore, and is never saved.
TEST_F(EngineDataLoss, OnlyAStoredObjectOfItsNameIsNewer) {
  struct Case {
    const char* what;
    std::string engine;  // the item's text
    bool engineWins;
  };
  const Case cases[] = {
      {"a page's text, not base64", "count=1; // page script", false},
      {"base64 of no stored file", B64("a damaged profile's bytes"), false},
      {"another object's file", B64(Sol("BOOK1_other", {{"count", Num(6)}})), false},
      {"its file cut short", B64(Notes(6).substr(0, Notes(6).size() - 3)), false},
      {"its file, AMF0", B64(Notes(6)), true},
      {"its file, AMF3", B64(Amf3("BOOK1_notes")), true},
  };
  for (const auto& c : cases) {
    sim::Reset();
    SetUp();
    Stored(Notes(31));
    const Items engine = Opening({{kKey, c.engine}});
    EXPECT_EQ(engine.at(kKey), c.engineWins ? c.engine : B64(Notes(31))) << c.what;
  }
}

TEST_F(EngineDataLoss, AnItemThatIsNoStoredObjectIsNeverSaved) {
  Stored(Notes(31));
  const auto before = Snapshot();
  for (const std::string& value :
       {std::string("count=1; // page script"), B64("a damaged profile's bytes"),
        B64(Sol("BOOK1_other", {{"count", Num(1)}})), B64(Notes(1).substr(0, 30))}) {
    Page page;
    page.local[kKey] = value;
    page.saveExpression = EngineSaveScript(kBookId);
    EXPECT_TRUE(SaveEngineItems(kDataFolder, kBookId, enginenode::Run("", page).saved));
    EXPECT_EQ(sim::FileContent(kData + kFile), Notes(31)) << value;
  }
  // Only the save's number moved on.
  auto after = Snapshot();
  after.erase(kRecords + "\\saves.mark");
  EXPECT_EQ(after, before);
}

// The engine refused the restore's write (its quota): the item still holds the older bytes,
// which the close must not take for the movie's change over the newer stored copy.
TEST_F(EngineDataLoss, ARestoreTheEngineRefusedIsNotRecorded) {
  Stored(Notes(5));
  const std::string newer = Notes(9, "a longer note, written on the player's road on another machine");
  sim::AddFile(kData + kFile, newer, t0 + 60 * kSecond);
  const Items before{{kKey, B64(Notes(5))}};
  const Items engine = Opening(before, kKey.size() + B64(Notes(5)).size() + 40);
  EXPECT_EQ(engine.at(kKey), B64(Notes(5)));  // refused
  EXPECT_EQ(sim::FileContent(kRecords + kFile), Notes(5));
  Closing(engine);
  EXPECT_EQ(sim::FileContent(kData + kFile), newer);
  // Once the engine takes it, the newer copy is what the movie reads.
  EXPECT_EQ(Movie(Opening(engine)), newer);
}

// The launcher killed at each change a save makes to the disk: every file is then its old or its
// new self, whole, and the next opening and close lose nothing.
TEST_F(EngineDataLoss, AKillAtAnyStepOfASaveLosesNothing) {
  int kills = 0;
  for (int step = 0;; ++step) {
    sim::Reset();
    SetUp();
    Stored(Notes(3));
    Items engine = Closing(Opening({}));      // an opening and close that saw everything through
    engine[kKey] = B64(Notes(4, "changed"));  // the movie's change
    Page page;
    page.local = engine;
    page.saveExpression = EngineSaveScript(kBookId);
    const std::string answer = enginenode::Run("", page).saved;
    sim::KillAtChange(step);
    bool killed = false;
    try {
      SaveEngineItems(kDataFolder, kBookId, answer);
    } catch (const sim::ProcessKilled&) {
      killed = true;
    }
    sim::KillAtChange(-1);
    if (!killed) break;
    ++kills;
    const std::string what = "killed at change " + std::to_string(step);
    for (const auto& path : {kPerBook + kFile, kData + kFile, kRecords + kFile}) {
      const std::string bytes = sim::FileContent(path);
      EXPECT_TRUE(bytes == Notes(3) || bytes == Notes(4, "changed")) << what << ": " << path;
    }
    engine = Opening(engine);
    EXPECT_EQ(Movie(engine), Notes(4, "changed")) << what;
    Closing(engine);
    ExpectStores(Notes(4, "changed"), what);
  }
  EXPECT_GE(kills, 7);  // three files and the mark, each written beside and moved
}

// An engine that lost its last writes (a power cut, a killed engine, a browser that ended without
// writing its storage out) holds items older than the stored copies: it lost the save's mark
// with them, and the stored copy wins. Items the movie changed after the last save the engine
// kept (a killed launcher, a dead engine, writes after the mark) stay newer.
TEST_F(EngineDataLoss, TheSavesMarkTellsAnOlderEngineFromANewerOne) {
  struct Case {
    const char* what;
    std::function<Items(Items)> afterFirstClose;  // from the first close to the last opening
    std::string read;                             // what the movie reads at the last opening
  };
  const Case cases[] = {
      {"the engine lost the movie's last write and the mark after it",
       [](Items engine) {
         const Items durable = Opening(engine);
         Items open = durable;
         open[kKey] = B64(Notes(2));
         Closing(open);
         return durable;
       },
       Notes(2)},
      {"the launcher was killed with the book open",
       [](Items engine) {
         engine = Opening(engine);
         engine[kKey] = B64(Notes(2));
         return engine;
       },
       Notes(2)},
      {"killed twice in a row",
       [](Items engine) {
         engine = Opening(engine);
         engine[kKey] = B64(Notes(2));
         return Opening(engine);
       },
       Notes(2)},
      {"the movie wrote after the mark",
       [](Items engine) {
         engine = Opening(engine);
         engine[kKey] = B64(Notes(2));
         engine = Closing(engine);
         engine[kKey] = B64(Notes(3));
         return engine;
       },
       Notes(3)},
      {"saved, launcher killed before it wrote the mark into the engine",
       [](Items engine) {
         engine = Opening(engine);
         engine[kKey] = B64(Notes(2));
         return Closing(engine, false);
       },
       Notes(2)},
      {"the mark's number lost with the record, movie's change kept by the engine",
       [](Items engine) {
         engine = Opening(engine);
         engine[kKey] = B64(Notes(2));
         platform::DeleteFileA(kRecords + "\\saves.mark");
         platform::DeleteFileA(kRecords + kFile);
         return engine;
       },
       Notes(2)},
      {"another book's mark is not this book's",
       [](Items engine) {
         const Items durable = Opening(engine);
         Items open = durable;
         open[kKey] = B64(Notes(2));
         Closing(open);
         Items other = durable;
         other["pwv-saves"] = "{\"BOOK2\":99}";
         return other;
       },
       Notes(2)},
  };
  for (const auto& c : cases) {
    sim::Reset();
    SetUp();
    Items engine = Closing(Opening({}));
    EXPECT_EQ(0u, engine.count(kKey)) << c.what;  // nothing stored yet, nothing in the engine
    engine[kKey] = B64(Notes(1));         // the movie's first count
    engine = Closing(engine);
    ExpectStores(Notes(1), c.what);
    engine = c.afterFirstClose(engine);
    engine = Opening(engine);
    EXPECT_EQ(Movie(engine), c.read) << c.what;
    Closing(engine);
    ExpectStores(c.read, c.what);
  }
}

}  // namespace
