// Polling of the page's requests, the dispatch of the launcher's own requests, and the file
// import, against the simulated page, dialog and volume.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ActionRequestsFixture.h"
#include "platform/Browser.h"
#include "platform/FileDialog.h"
#include "platform/sim/SimShell.h"
#include "platform/sim/SimText.h"

using namespace bridgesim;
using platform::Variant;

namespace {

constexpr platform::HRESULT kFail = static_cast<platform::HRESULT>(0x80004005);

class ActionRequests : public RequestTest {};

TEST_F(ActionRequests, NoRequestBelowOne) {
  for (const std::int32_t id : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(id);
    Leave(id, u"1", u"1");
    EXPECT_EQ(1, Tick());
    EXPECT_TRUE(Statements().empty());
    EXPECT_TRUE(TimerEnabled());
  }
  // A page without the variable has no request either.
  sim::RemovePageVariable(u"ActionId");
  EXPECT_EQ(1, Tick());
  EXPECT_TRUE(Statements().empty());
  EXPECT_TRUE(TimerEnabled());
  EXPECT_EQ(0, ClosesPosted());
}

TEST_F(ActionRequests, RequestIsClearedThenCarriedOutThenPollingGoesOn) {
  sim::DefinePageFunction(u"requireTakeAction", [this](const std::u16string&) {
    // Cleared before it is carried out, with the timer off.
    EXPECT_EQ(0, ClosesPosted());
    EXPECT_FALSE(TimerEnabled());
    sim::SetPageVariable(u"ActionId", Variant::FromInt32(0));
  });
  Leave(1, u"1", u"1");
  Tick();
  EXPECT_EQ(std::vector<std::u16string>{kClear}, Statements());
  EXPECT_EQ(1, ClosesPosted());
  EXPECT_TRUE(TimerEnabled());
  Tick();
  EXPECT_EQ(1u, Statements().size());
}

TEST_F(ActionRequests, RequestThatThePageDoesNotClearIsCarriedOutAgain) {
  sim::DefinePageFunction(u"requireTakeAction");
  Leave(1, u"1", u"1");
  Tick();
  Tick();
  EXPECT_EQ(2, ClosesPosted());
  EXPECT_EQ(2u, Statements().size());
}

TEST_F(ActionRequests, ParametersAreReadAsText) {
  // Numbers in the parameters are read as their text.
  sim::SetPageVariable(u"ActionParam1", Variant::FromInt32(1));
  sim::SetPageVariable(u"ActionParam2", Variant::FromDouble(1));
  sim::SetPageVariable(u"ActionParam3", Variant());
  sim::SetPageVariable(u"ActionParam4", Variant());
  sim::SetPageVariable(u"ActionId", Text(u"1"));
  Tick();
  EXPECT_EQ(1, ClosesPosted());
}

// A request the page leaves with a parameter missing or unreadable stops the polling for good,
// with one error box; the request is neither cleared nor carried out.
TEST_F(ActionRequests, FailedParameterReadStopsThePolling) {
  const char16_t* params[] = {u"ActionParam1", u"ActionParam2", u"ActionParam3", u"ActionParam4"};
  for (const auto* missing : params) {
    for (const bool asNull : {false, true}) {
      SCOPED_TRACE(std::string(missing, missing + 12) + (asNull ? " null" : " missing"));
      Restart();
      Leave(1, u"1", u"1");
      if (asNull)
        sim::SetPageVariable(missing, Variant::Null());
      else
        sim::RemovePageVariable(missing);
      EXPECT_EQ(1, Tick());
      ASSERT_EQ(1u, sim::MessageBoxes().size());
      EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, sim::MessageBoxes()[0].type);
      EXPECT_FALSE(TimerEnabled());
      EXPECT_TRUE(Statements().empty());
      EXPECT_EQ(0, ClosesPosted());
      EXPECT_EQ(0, Tick());
      EXPECT_EQ(1u, sim::MessageBoxes().size());
    }
  }
}

// The Document read fails before the timer would be switched off: the tick still leaves it
// off, so that error boxes don't pile up every half second.
TEST_F(ActionRequests, FailedDocumentReadStopsThePollingToo) {
  Leave(1, u"1", u"1");
  sim::FailDocumentRead(kFail);
  EXPECT_EQ(1, Tick());
  EXPECT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_FALSE(TimerEnabled());
  EXPECT_EQ(0, Tick());
  EXPECT_EQ(0, ClosesPosted());
}

TEST_F(ActionRequests, ClearingThatRaisesStopsThePollingBeforeTheRequestIsCarriedOut) {
  Leave(1, u"1", u"1");
  sim::FailParentWindow(kFail);
  Tick();
  EXPECT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_FALSE(TimerEnabled());
  EXPECT_EQ(0, ClosesPosted());
}

TEST_F(ActionRequests, ClearingFailureInThePageIsDropped) {
  sim::DefinePageFunction(u"requireTakeAction", nullptr);
  Leave(3, u"1", u"1");
  Tick();
  EXPECT_TRUE(TimerEnabled());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

// Requests that the launcher carries out itself (the companion programs have their own tests).
TEST_F(ActionRequests, CommandRows) {
  sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
  struct Case {
    const char* name;
    std::int32_t id;
    std::u16string kind, command;
    int closes;
    std::optional<std::string> box;
  };
  const Case cases[] = {
      {"close", 1, u"1", u"1", 1, std::nullopt},
      {"unknown sub-command", 1, u"1", u"5", 0, std::nullopt},
      {"sub-command with a blank", 1, u"1", u"1 ", 0, std::nullopt},
      {"empty sub-command", 1, u"1", u"", 0, std::nullopt},
      {"kind with a blank", 1, u" 1", u"1", 0, std::nullopt},
      {"unknown kind", 1, u"4", u"1", 0, std::nullopt},
      {"id 3", 3, u"1", u"1", 0, std::nullopt},
      {"id 2147483647", 2147483647, u"1", u"1", 0, std::nullopt},
      {"missing resource", 1, u"2", u"file:///C:/Books/B1/files/missing.pdf", 0, "Resource does not exist."},
      {"prefix in capitals", 1, u"2", u"FILE:///C:/Books/B1/files/intro.pdf", 0, "Resource does not exist."},
      {"escapes not decoded", 1, u"2", u"file:///C:/Books/B1/files/in%74ro.pdf", 0, "Resource does not exist."},
      {"a folder is no resource", 1, u"2", u"file:///C:/Books/B1/files/", 0, "Resource does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
    Leave(c.id, c.kind, c.command);
    Tick();
    EXPECT_EQ(std::vector<std::u16string>{kClear}, Statements());
    EXPECT_EQ(c.closes, ClosesPosted());
    const auto boxes = sim::MessageBoxes();
    if (c.box) {
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ(*c.box, boxes[0].text);
      EXPECT_EQ("Information", boxes[0].caption);
      EXPECT_EQ(platform::MB_OK | platform::MB_ICONINFORMATION, boxes[0].type);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(sim::OpenDialogs().empty());
    EXPECT_TRUE(TimerEnabled());
  }
}

// Win32 reads a path only up to its first NUL: a page text holding one would reach a file other
// than the one checked, so it is used as no path at all.
TEST_F(ActionRequests, PageTextWithANulIsNoPath) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::u16string kind, text;
    std::optional<std::string> box;
  };
  const Case cases[] = {
      {"resource with a tail", u"2", u"file:///C:/Books/B1/files/intro.pdf\0.exe"s, "Resource does not exist."},
      {"resource ending in a NUL", u"2", u"C:/Books/B1/files/intro.pdf\0"s, "Resource does not exist."},
      {"shell-opened text", u"3", u"C:/Books/B1/files/intro.pdf\0 more"s, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
    Leave(1, c.kind, c.text);
    Tick();
    EXPECT_TRUE(sim::ShellExecutions().empty());
    const auto boxes = sim::MessageBoxes();
    ASSERT_EQ(c.box ? 1u : 0u, boxes.size());
    if (c.box) {
      EXPECT_EQ(*c.box, boxes[0].text);
    }
    EXPECT_TRUE(TimerEnabled());
  }
}

// A path or address with characters the ANSI code page lacks would reach the shell changed: best
// fit turns full-width look-alikes into "\\", ".", "/" and ":", and without it they become "?"
// (a query in an address). Such a text is used as no path at all.
TEST_F(ActionRequests, PageTextThatDoesNotNarrowIsNoPath) {
  struct Case {
    const char* name;
    std::u16string kind, text;
    std::optional<std::string> box;
  };
  const Case cases[] = {
      {"resource climbing out with look-alikes", u"2",
       u"file:///C:/Books/B1/files/intro.pdf\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3Csecret.pdf",
       "Resource does not exist."},
      {"resource with a look-alike colon", u"2", u"C\uFF1A/Books/B1/files/intro.pdf", "Resource does not exist."},
      {"shell-opened path with look-alikes", u"3", u"C:/Books/B1/files\uFF0F\uFF0E\uFF0E\uFF0Fcalc.exe", std::nullopt},
      {"shell-opened address with a look-alike", u"3", u"https://example.org\uFF0Fx", std::nullopt},
      {"shell-opened path the code page lacks", u"3", u"C:/Books/B1/files/\u9CE5.pdf", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
    sim::AddFile("C:\\Books\\secret.pdf", "SECRET");
    Leave(1, c.kind, c.text);
    Tick();
    EXPECT_TRUE(sim::ShellExecutions().empty());
    const auto boxes = sim::MessageBoxes();
    ASSERT_EQ(c.box ? 1u : 0u, boxes.size());
    if (c.box) {
      EXPECT_EQ(*c.box, boxes[0].text);
    }
    EXPECT_TRUE(TimerEnabled());
  }
}

TEST_F(ActionRequests, NoTickWhileTheResourceBoxIsUp) {
  int ticks = -1;
  sim::OnMessageBox([&](const sim::MessageBoxRecord&) {
    ticks = Tick();
    return platform::IDOK;
  });
  Leave(1, u"2", u"C:/nothing.txt");
  Tick();
  EXPECT_EQ(0, ticks);
  EXPECT_TRUE(TimerEnabled());
}

// --- File import ------------------------------------------------------------------------------

constexpr char16_t kPhoto[] = u"C:\\Pictures\\photo.jpg";
constexpr char kStoredPhoto[] = "C:\\Books\\B1\\resources\\_mydata_\\photo.jpg";

class FileImport : public RequestTest {
protected:
  // The book's files folder lies beside the data folder, which is made at the first import.
  void Prepare() override {
    RequestTest::Prepare();
    sim::AddFolder("C:\\Books\\B1\\files");
  }
  void Choose(std::optional<std::u16string> file) {
    sim::OnOpenDialog([file](const sim::OpenDialogRecord&) { return file; });
  }
};

TEST_F(FileImport, FilterByKind) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"1", u"Image Files(*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png"},
      {u"2", u"Video Files (*.mp4)|*.mp4"},
      {u"3", u"Audio Files (*.mp3)|*.mp3"},
      {u"4", u"Documentation Files (*.pdf; *.doc;*.docx;*.ppt; *.pptx; *.xls; *.xlsx)|*.pdf; *.doc;"
             u"*.docx;*.ppt; *.pptx; *.xls; *.xlsx|Any Files (*.*)|*.*"},
      {u"5", u"Any Files (*.*)|*.*"},
      {u"", u"Any Files (*.*)|*.*"},
      {u"01", u"Any Files (*.*)|*.*"},
  };
  for (const auto& [kind, filter] : cases) {
    SCOPED_TRACE(std::string(kind.begin(), kind.end()));
    Restart();
    Leave(2, kind, u"file:///C:/Books/B1/files/", u"t");
    Tick();
    const auto dialogs = sim::OpenDialogs();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(filter, dialogs[0].filter);
    EXPECT_EQ(launcher->Handle(), dialogs[0].owner);
    // Exactly these options: one file, the current folder left alone, no default extension.
    EXPECT_EQ(platform::OFN_HIDEREADONLY | platform::OFN_NOCHANGEDIR | platform::OFN_EXTENSIONDIFFERENT |
                  platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST | platform::OFN_ENABLESIZING |
                  platform::OFN_EXPLORER,
              dialogs[0].flags);
  }
}

TEST_F(FileImport, CopiesIntoTheDataFolderAndAnswersThePage) {
  sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG");
  sim::AddFolder("C:\\Books\\B1\\files");
  Choose(kPhoto);
  Leave(2, u"1", u"file:///C:/Books/B1/files/", u"import-1");
  Tick();
  EXPECT_EQ("JPEG", sim::FileContent(kStoredPhoto));
  EXPECT_EQ((std::vector<std::u16string>{
                kClear, u"onResponseActionConfirmed(\"import-1\", \"true\", \"photo.jpg\", 0, 0)"}),
            Statements());
  EXPECT_TRUE(TimerEnabled());
  EXPECT_TRUE(sim::MessageBoxes().empty());

  // Again: the stored copy is replaced, and the answer is the same.
  sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG 2");
  Leave(2, u"1", u"file:///C:/Books/B1/files/", u"import-2");
  Tick();
  EXPECT_EQ("JPEG 2", sim::FileContent(kStoredPhoto));
  EXPECT_EQ(u"onResponseActionConfirmed(\"import-2\", \"true\", \"photo.jpg\", 0, 0)", Statements().back());
}

TEST_F(FileImport, DataFolderFromTheFolderTheParameterNames) {
  struct Case {
    const char* name;
    std::u16string folder;
    std::string stored;
  };
  const Case cases[] = {
      {"file URL", u"file:///C:/Books/B1/files/", kStoredPhoto},
      {"file URL without a trailing slash", u"file:///C:/Books/B1/files", kStoredPhoto},
      {"plain path", u"C:\\Books\\B1\\files", kStoredPhoto},
      {"blanks around", u"  C:/Books/B1/files/ ", kStoredPhoto},
      {"prefix in capitals stays", u"FILE:///C:/Books/B1/files/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG");
    sim::AddFolder("C:\\Books\\B1\\files");
    Choose(kPhoto);
    Leave(2, u"1", c.folder, u"t");
    Tick();
    if (c.stored.empty()) {
      EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
    } else {
      EXPECT_EQ("JPEG", sim::FileContent(c.stored));
      EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"true\", \"photo.jpg\", 0, 0)", Statements().back());
    }
  }
}

TEST_F(FileImport, CancelledImportAnswersFalse) {
  Choose(std::nullopt);
  Leave(2, u"1", u"file:///C:/Books/B1/files/", u"import-7");
  Tick();
  EXPECT_EQ((std::vector<std::u16string>{
                kClear, u"onResponseActionConfirmed(\"import-7\", \"false\", \"\", 0, 0)"}),
            Statements());
  EXPECT_FALSE(sim::Exists("C:\\Books\\B1\\resources\\_mydata_"));
  EXPECT_TRUE(TimerEnabled());
}

TEST_F(FileImport, NoTickWhileTheDialogIsUp) {
  int ticks = -1;
  sim::OnOpenDialog([&](const sim::OpenDialogRecord&) -> std::optional<std::u16string> {
    ticks = Tick();
    return std::nullopt;
  });
  Leave(2, u"1", u"C:/Books/B1/files/", u"t");
  Tick();
  EXPECT_EQ(0, ticks);
  EXPECT_TRUE(TimerEnabled());
}

TEST_F(FileImport, NonAsciiNamesAreStoredUnderTheirDigest) {
  // MD5 of the UTF-8 name written twice.
  struct Case {
    const char* name;
    std::u16string chosen;
    std::string source;  // the same path in the simulated volume's code page
    std::u16string stored;
  };
  const Case cases[] = {
      {"non-ASCII name", u"C:\\Pictures\\caf\u00E9.jpg", "C:\\Pictures\\caf\xE9.jpg",
       u"4bccca3c60322f6f4e39dd2520e51f31.jpg"},
      {"non-ASCII folder", u"C:\\Bilder-\u00E4\\photo.jpg", "C:\\Bilder-\xE4\\photo.jpg",
       u"d638f2203ee22a7f067d1aabaa8d4ae8.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    sim::AddFile(c.source, "DATA");
    Choose(c.chosen);
    Leave(2, u"1", u"C:/Books/B1/files/", u"t");
    Tick();
    const std::string stored(c.stored.begin(), c.stored.end());
    EXPECT_EQ("DATA", sim::FileContent("C:\\Books\\B1\\resources\\_mydata_\\" + stored));
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"true\", \"" + c.stored + u"\", 0, 0)", Statements().back());
  }
}

// Best fit would turn full-width look-alikes into "\\", "/" and "." and the stored name into a
// path that climbs out of the data folder, here onto the book's own script.
TEST_F(FileImport, LookAlikeSeparatorsNeverLeaveTheDataFolder) {
  const std::u16string climbs[] = {
      u"C:\\Pictures\\a.\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3Cfiles\uFF3Cprotocol\uFF0Ejs",
      u"C:\\Pictures\\a.\uFF0F\uFF0E\uFF0E\uFF0F\uFF0E\uFF0E\uFF0F\uFF0E\uFF0E\uFF0Ffiles\uFF0Fprotocol\uFF0Ejs",
  };
  for (const auto& chosen : climbs) {
    Restart();
    sim::AddFile("C:\\Books\\B1\\files\\protocol.js", "SCRIPT");
    // The simulated volume keeps ANSI names: the chosen file as it holds it.
    sim::AddFile(sim::EncodeAnsi(chosen), "EVIL");
    Choose(chosen);
    Leave(2, u"1", u"file:///C:/Books/B1/files/", u"t");
    Tick();
    EXPECT_EQ("SCRIPT", sim::FileContent("C:\\Books\\B1\\files\\protocol.js"));
    EXPECT_EQ((std::vector<std::string>{"C:\\Books\\B1\\files\\protocol.js"}), sim::ListTree("C:\\Books\\B1\\files"));
    EXPECT_TRUE(sim::ListTree("C:\\Books\\B1\\resources\\_mydata_").empty());
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
  }
}

// The import folder comes from the page: a NUL in it would move the copy onto the file before
// the NUL and drop the data folder and the stored name.
TEST_F(FileImport, FolderWithANulShowsNoDialogAndAnswersFalse) {
  using namespace std::string_literals;
  const std::u16string folders[] = {
      u"file:///C:/Victim/victim.txt\0/"s,
      u"C:/Books/B1/files/\0"s,
  };
  for (const auto& folder : folders) {
    Restart();
    sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG");
    sim::AddFile("C:\\Victim\\victim.txt", "VICTIM");
    Choose(kPhoto);
    Leave(2, u"1", folder, u"t");
    Tick();
    EXPECT_TRUE(sim::OpenDialogs().empty());
    EXPECT_EQ("VICTIM", sim::FileContent("C:\\Victim\\victim.txt"));
    EXPECT_FALSE(sim::Exists("C:\\Books\\B1\\resources"));
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
    EXPECT_TRUE(TimerEnabled());
  }
}

// The same folder text as an import's: no dialog, the page is answered false.
TEST_F(FileImport, FolderWithLookAlikesShowsNoDialogAndAnswersFalse) {
  const std::u16string folders[] = {
      u"file:///C:/Books/B1/files\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3CVictim/",
      u"C:/Books/B1/files\uFF0F",
  };
  for (const auto& folder : folders) {
    Restart();
    sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG");
    Choose(kPhoto);
    Leave(2, u"1", folder, u"t");
    Tick();
    EXPECT_TRUE(sim::OpenDialogs().empty());
    EXPECT_FALSE(sim::Exists("C:\\Books\\B1\\resources"));
    EXPECT_FALSE(sim::Exists("C:\\Victim"));
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
    EXPECT_TRUE(TimerEnabled());
  }
}

TEST_F(FileImport, FailedCopies) {
  // The data folder can't be made: no copy, the answer is false.
  sim::AddFile("C:\\Pictures\\photo.jpg", "JPEG");
  sim::AddFolder("E:\\Books\\B1\\files");
  sim::SetReadOnlyMedium("E:\\");
  Choose(kPhoto);
  Leave(2, u"1", u"E:/Books/B1/files/", u"t");
  Tick();
  EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
  EXPECT_TRUE(sim::MessageBoxes().empty());

  // The copy fails while an earlier file of that name is there: the reader's new file is not
  // in the folder, so the import has failed.
  sim::AddFile(kStoredPhoto, "OLD");
  sim::SetLocked(kStoredPhoto, true);
  Leave(2, u"1", u"C:/Books/B1/files/", u"t");
  Tick();
  EXPECT_EQ("OLD", sim::FileContent(kStoredPhoto));
  EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
  sim::SetLocked(kStoredPhoto, false);

  // The chosen file vanished before the copy.
  Choose(u"C:\\Pictures\\gone.jpg");
  Leave(2, u"1", u"C:/Books/B1/files/", u"t");
  Tick();
  EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", Statements().back());
}

// The tag and the stored name are put into the answer as string literal texts, so that the page
// gets the tag back exactly.
TEST_F(FileImport, AnswerTextsAreEscaped) {
  sim::AddFile("C:\\Pictures\\it's.jpg", "JPEG");
  Choose(u"C:\\Pictures\\it's.jpg");
  Leave(2, u"1", u"C:/Books/B1/files/", u"say \"hi\"\\now");
  Tick();
  EXPECT_EQ(u"onResponseActionConfirmed(\"say \\\"hi\\\"\\\\now\", \"true\", \"it\\'s.jpg\", 0, 0)",
            Statements().back());
  EXPECT_EQ("JPEG", sim::FileContent("C:\\Books\\B1\\resources\\_mydata_\\it's.jpg"));
}

}  // namespace
