// Keys typed in the book's documents on the engine's road: the document-created script reports
// each key event with a web message, and the launcher applies the same key rules as to keys that
// reach its window (releases to the page with the Ctrl state, Alt keys left out, Esc and F12 in
// full-screen books), once each.
#include <gtest/gtest.h>

#include <string>

#include "EngineRoadFixture.h"
#include "bridge/PageKeys.h"

using namespace enginesim;

namespace {

constexpr char16_t kTop[] = u"https://book.pagewickvantro.example/pagewickvantro.html?pn=1";
constexpr char16_t kFrame[] = u"https://book.pagewickvantro.example/book_opf_files/files/page1.html";

std::u16string KeyMessage(const char16_t* kind, int code, bool ctrl, bool alt) {
  const std::string text = std::to_string(code);
  return u"{\"pwvKey\":\"" + std::u16string(kind) + u"\",\"keyCode\":" + std::u16string(text.begin(), text.end()) +
         u",\"ctrl\":" + (ctrl ? u"true" : u"false") + u",\"alt\":" + (alt ? u"true" : u"false") + u"}";
}

class EnginePageKeys : public EngineRoadTest {
protected:
  void SetUp() override {
    EngineRoadTest::SetUp();
    sim::DefineEnginePageFunction(u"handleKeyboard");
  }
  void Type(const char16_t* kind, int code, bool ctrl = false, bool alt = false, const char16_t* source = kTop) {
    sim::PostWebMessageFromPage(View(), source, KeyMessage(kind, code, ctrl, alt));
  }
  void Release(int code, bool ctrl = false, bool alt = false) {
    Type(u"down", code, ctrl, alt);
    Type(u"up", code, ctrl, alt);
  }
  bool Closed() const { return launcher->ModalResult() == platform::mrCancel; }
};

TEST_F(EnginePageKeys, ReleasesReachThePageAsOnThePlayersRoad) {
  struct Case {
    const char* name;
    int code;
    bool ctrl, alt;
    std::vector<std::u16string> statements;
  };
  const Case cases[] = {
      {"a letter", 68, false, false, {u"handleKeyboard(\"68|0\")"}},
      {"a letter with Ctrl", 67, true, false, {u"handleKeyboard(\"67|1\")"}},
      {"an arrow", 39, false, false, {u"handleKeyboard(\"39|0\")"}},
      {"Esc in a book that is not full-screen", 27, false, false, {u"handleKeyboard(\"27|0\")"}},
      {"F2", 113, false, false, {u"handleKeyboard(\"113|0\")"}},
      {"AltGr (Ctrl and Alt)", 81, true, true, {u"handleKeyboard(\"81|1\")"}},
      // System keys on Windows: left out.
      {"a letter with Alt", 68, false, true, {}},
      {"F10", 121, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launcher.reset();
    sim::Reset();
    SetUp();
    RunBook([&] {
      Release(c.code, c.ctrl, c.alt);
      Deliver();
      EXPECT_EQ(c.statements, ScriptsThatStartWith(u"handleKeyboard("));
      EXPECT_EQ(platform::mrNone, launcher->ModalResult());
    });
  }
}

// Ctrl and Alt on their own: Ctrl's release goes to the page (Ctrl is up by then), Alt's is a
// system key.
TEST_F(EnginePageKeys, ModifiersOnTheirOwn) {
  RunBook([&] {
    Type(u"down", 17, true);
    Type(u"up", 17, false);
    Type(u"down", 18, false, true);
    Type(u"up", 18, false, false);
    Type(u"down", 16);
    Type(u"up", 16);
    Deliver();
    EXPECT_EQ((std::vector<std::u16string>{u"handleKeyboard(\"17|0\")", u"handleKeyboard(\"16|0\")"}),
              ScriptsThatStartWith(u"handleKeyboard("));
  });
}

// The Ctrl state is the key's own, not the keyboard's when the message is handled.
TEST_F(EnginePageKeys, CtrlIsAsItWasWhenTheKeyWent) {
  RunBook([&] {
    Type(u"up", 67, true);
    sim::SetKeyDown(platform::VK_CONTROL, true);
    Type(u"up", 68, false);
    Deliver();
    sim::SetKeyDown(platform::VK_CONTROL, false);
    EXPECT_EQ((std::vector<std::u16string>{u"handleKeyboard(\"67|1\")", u"handleKeyboard(\"68|0\")"}),
              ScriptsThatStartWith(u"handleKeyboard("));
  });
}

// The engine also raises its accelerator keys (F2, Esc, Ctrl+C) to the host; each reaches the
// document as well, so it is handled once, from the document.
TEST_F(EnginePageKeys, AnAcceleratorKeyCountsOnce) {
  RunBook([&] {
    sim::PressKeyInPage(View(), platform::WM_KEYDOWN, 113);
    Type(u"down", 113);
    sim::PressKeyInPage(View(), platform::WM_KEYUP, 113);
    Type(u"up", 113);
    sim::SetKeyDown(platform::VK_CONTROL, true);
    sim::PressKeyInPage(View(), platform::WM_KEYUP, 67);
    Type(u"up", 67, true);
    Deliver();
    sim::SetKeyDown(platform::VK_CONTROL, false);
    EXPECT_EQ((std::vector<std::u16string>{u"handleKeyboard(\"113|0\")", u"handleKeyboard(\"67|1\")"}),
              ScriptsThatStartWith(u"handleKeyboard("));
  });
}

// The book's frames report through the top page; a document elsewhere, or a message that is no
// key, moves nothing.
TEST_F(EnginePageKeys, OnlyTheBooksDocumentsAndKeyMessagesCount) {
  struct Case {
    const char* name;
    std::u16string source;
    std::u16string json;
    bool counts;
  };
  const Case cases[] = {
      {"the top page", kTop, KeyMessage(u"up", 65, false, false), true},
      {"a frame of the book", kFrame, KeyMessage(u"up", 65, false, false), true},
      {"the host's name in capitals", u"HTTPS://BOOK.PAGEWICKVANTRO.EXAMPLE/x.html", KeyMessage(u"up", 65, false, false),
       true},
      {"another host", u"https://www.example.org/", KeyMessage(u"up", 65, false, false), false},
      {"a host that starts like the book's", u"https://book.pagewickvantro.example.org/",
       KeyMessage(u"up", 65, false, false), false},
      {"plain http", u"http://book.pagewickvantro.example/", KeyMessage(u"up", 65, false, false), false},
      {"a file", u"file:///C:/Book/pagewickvantro.html", KeyMessage(u"up", 65, false, false), false},
      {"a text", kTop, u"\"65\"", false},
      {"no key code", kTop, u"{\"pwvKey\":\"up\"}", false},
      {"a key code as text", kTop, u"{\"pwvKey\":\"up\",\"keyCode\":\"65\"}", false},
      {"a key code out of range", kTop, u"{\"pwvKey\":\"up\",\"keyCode\":4161}", false},
      {"another kind", kTop, u"{\"pwvKey\":\"press\",\"keyCode\":65}", false},
      {"not JSON", kTop, u"{pwvKey", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launcher.reset();
    sim::Reset();
    SetUp();
    RunBook([&] {
      sim::PostWebMessageFromPage(View(), c.source, c.json);
      Deliver();
      EXPECT_EQ(c.counts ? std::vector<std::u16string>{u"handleKeyboard(\"65|0\")"} : std::vector<std::u16string>{},
                ScriptsThatStartWith(u"handleKeyboard("));
    });
  }
}

// In a full-screen book, Esc and F12 pressed in the page close it (after the save); other keys'
// releases still reach the page.
TEST_F(EnginePageKeys, FullScreenKeys) {
  for (const int closing : {27, 123}) {
    SCOPED_TRACE(closing);
    launcher.reset();
    sim::Reset();
    SetUp();
    sim::AddFile(launchersim::kPage,
                 launchersim::Page("<title>Garden Birds</title>",
                                   std::string(launchersim::kVariables) + "var useFullScreen = \"1\";\r\n"));
    RunBookSteps({[&] {
                    Release(65);
                    Deliver();
                    EXPECT_EQ(std::vector<std::u16string>{u"handleKeyboard(\"65|0\")"},
                              ScriptsThatStartWith(u"handleKeyboard("));
                    EXPECT_FALSE(Closed());
                    Type(u"down", closing);
                  },
                  [&] { ADD_FAILURE() << "still open"; }});
    EXPECT_TRUE(Closed());
    EXPECT_EQ(1u, ScriptsThatStartWith(u"saveItems(\"bk42\")").size());
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
  }
}

// The engine's accelerator events alone (a document that reported nothing) move nothing: the
// document reports every key the engine raises.
TEST_F(EnginePageKeys, AcceleratorEventsAloneAreNotKeysOfThePage) {
  sim::AddFile(launchersim::kPage,
               launchersim::Page("<title>Garden Birds</title>",
                                 std::string(launchersim::kVariables) + "var useFullScreen = \"1\";\r\n"));
  RunBook([&] {
    sim::PressKeyInPage(View(), platform::WM_KEYUP, 113);
    sim::PressKeyInPage(View(), platform::WM_KEYDOWN, platform::VK_ESCAPE);
    Deliver();
    EXPECT_TRUE(ScriptsThatStartWith(u"handleKeyboard(").empty());
    EXPECT_EQ(platform::mrNone, launcher->ModalResult());
  });
}

// Every document of the book gets the script, frames included (not only the top page's part).
TEST_F(EnginePageKeys, TheDocumentScriptReportsKeysInEveryDocument) {
  RunBook([&] {
    const std::u16string script = sim::WebViews().at(0).settings.documentCreatedScript;
    const std::u16string keys(kPageKeysScript, kPageKeysScript + std::char_traits<char>::length(kPageKeysScript));
    const auto at = script.find(keys);
    ASSERT_NE(std::u16string::npos, at);
    EXPECT_LT(at, script.find(u"if (window.top === window)"));
  });
}

}  // namespace
