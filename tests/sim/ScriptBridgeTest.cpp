// The script bridge against the simulated page: statements, reads of page variables, the
// flip-to-page message, the keyboard hook and the diagnostic command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "BridgeFixture.h"
#include "bridge/PageCalls.h"
#include "platform/Browser.h"
#include "platform/sim/SimCodePage.h"

using namespace bridgesim;
using platform::Variant;

namespace {

// HRESULTs the simulated page is told to fail with; the tests check that a raised EOleError
// carries the same code back.
constexpr platform::HRESULT kFail = static_cast<platform::HRESULT>(0x80004005);
constexpr platform::HRESULT kAccessDenied = static_cast<platform::HRESULT>(0x80070005);

// Adds nothing to BridgeTest; each test starts from the fixture's launcher with its page link and
// the simulated page.
class ScriptBridge : public BridgeTest {};

TEST_F(ScriptBridge, StatementRunsInThePageWindowAsJavaScript) {
  sim::DefinePageFunction(u"flipToPage");
  // Run takes a narrow statement; the simulation records each execScript call with the code and
  // the language it was given.
  launcher->PageLink().Run("flipToPage(5)");
  const auto log = sim::ScriptLog();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(u"flipToPage(5)", log[0].code);
  EXPECT_EQ(u"JavaScript", log[0].language);
}

TEST_F(ScriptBridge, StatementIsWidenedFromTheAnsiCodePage) {
  launcher->PageLink().Run("setTitle(\"Caf\xE9 \x80\")");
  // In the ANSI code page used here, byte 0xE9 becomes U+00E9 and byte 0x80 becomes U+20AC. The
  // widening therefore goes through the code page rather than copying bytes as Latin-1, which
  // would give U+0080.
  EXPECT_EQ(std::vector<std::u16string>{u"setTitle(\"Caf\u00E9 \u20AC\")"}, Statements());
}

TEST_F(ScriptBridge, ScriptFailuresOfThePageAreDropped) {
  // The page lacks the function: execScript fails, nothing is raised or shown.
  EXPECT_NO_THROW(launcher->PageLink().Run("noSuchFunction(1)"));
  // The script was still handed to the page once; only its failure is swallowed, with no message
  // box.
  EXPECT_EQ(1u, sim::ScriptLog().size());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(ScriptBridge, BeforeThePageHasLoaded) {
  sim::SetPageDocument(sim::PageDocumentKind::None);
  sim::SetPageVariable(u"ActionId", Variant::FromInt32(4));
  EXPECT_NO_THROW(launcher->PageLink().Run("flipToPage(1)"));
  EXPECT_TRUE(sim::ScriptLog().empty());
  // Without a document, integer reads fall back to 0 while text reads raise, and Run hands nothing
  // to the page.
  EXPECT_EQ(0, ReadInteger(u"ActionId"));
  EXPECT_EQ(0, ReadInteger(u"ExternalAppId"));
  EXPECT_THROW(ReadText(u"ActionParam1"), std::exception);
  EXPECT_THROW(ReadText(u"uiLanguage"), std::exception);
}

TEST_F(ScriptBridge, DocumentsThatAreNotWholePages) {
  sim::SetPageVariable(u"ActionId", Variant::FromInt32(4));
  sim::SetPageVariable(u"ActionParam1", Text(u"1"));

  // An HTML document without a window: nothing to run in, and nothing to read from.
  sim::SetPageDocument(sim::PageDocumentKind::NoWindow);
  EXPECT_NO_THROW(launcher->PageLink().Run("flipToPage(1)"));
  EXPECT_EQ(0, ReadInteger(u"ActionId"));
  EXPECT_THROW(ReadText(u"ActionParam1"), std::exception);

  // A document that is not an HTML document.
  sim::SetPageDocument(sim::PageDocumentKind::NotHtml);
  // Unlike the window-less case, a non-HTML document makes Run raise an interface cast error, yet
  // the integer read still gives 0.
  EXPECT_THROW(launcher->PageLink().Run("flipToPage(1)"), platform::EIntfCastError);
  EXPECT_EQ(0, ReadInteger(u"ActionId"));
  EXPECT_THROW(ReadText(u"ActionParam1"), std::exception);

  // A failing get_parentWindow.
  sim::SetPageDocument(sim::PageDocumentKind::Html);
  sim::FailParentWindow(kFail);
  EXPECT_THROW(launcher->PageLink().Run("flipToPage(1)"), platform::EOleError);
  // The parent window is asked for before execScript, so a failure there leaves the script log
  // empty.
  EXPECT_TRUE(sim::ScriptLog().empty());
}

TEST_F(ScriptBridge, FailingDocumentReadRaisesFromEveryOperation) {
  sim::SetPageVariable(u"ActionId", Variant::FromInt32(4));
  sim::SetPageVariable(u"ExternalAppId", Variant::FromInt32(4));
  sim::FailDocumentRead(kAccessDenied);
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"RunPageScript", [&] { launcher->PageLink().Run("flipToPage(1)"); }},
      {"GetExternalAppId", [&] { ReadInteger(u"ExternalAppId"); }},
      {"GetActionId", [&] { ReadInteger(u"ActionId"); }},
      {"GetUiLanguage", [&] { ReadText(u"uiLanguage"); }},
      {"GetActionParam1", [&] { ReadText(u"ActionParam1"); }},
      {"GetActionParam2", [&] { ReadText(u"ActionParam2"); }},
      {"GetActionParam3", [&] { ReadText(u"ActionParam3"); }},
      {"GetActionParam4", [&] { ReadText(u"ActionParam4"); }},
  };
  // Each operation must raise EOleError. If it returns normally, ADD_FAILURE marks it, and any
  // other exception type escapes the catch and fails the test.
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    try {
      operation();
      ADD_FAILURE() << "no error";
    } catch (const platform::EOleError& error) {
      EXPECT_EQ(kAccessDenied, error.Code());
    }
  }
}

// What each read gives for each kind of value; nullopt: the read raises.
TEST_F(ScriptBridge, ReadsOfEachKindOfValue) {
  // One row per kind of value: integer is what both integer reads must give, and text is what
  // every text read must give.
  struct Case {
    const char* name;
    std::optional<Variant> value;  // nullopt: the page lacks the variable
    std::int32_t integer;
    std::optional<std::string> text;
  };
  // Integer reads turn 2.5 into 2 and non-numeric text into 0. Text reads render numbers as text,
  // narrow non-ASCII text back through the code page, give "" for undefined, and raise for null or
  // a missing variable.
  const Case cases[] = {
      {"number 7", Variant::FromInt32(7), 7, "7"},
      {"fraction", Variant::FromDouble(2.5), 2, "2.5"},
      {"text of the digit 7", Text(u"7"), 7, "7"},
      {"text of letters", Text(u"abc"), 0, "abc"},
      {"empty text", Text(u""), 0, ""},
      {"text outside ASCII", Text(u"Gr\u00FC\u00DFe"), 0, "Gr\xFC\xDF" "e"},
      {"null", Variant::Null(), 0, std::nullopt},
      {"undefined", Variant(), 0, ""},
      {"missing", std::nullopt, 0, std::nullopt},
  };
  const char16_t* intReads[] = {u"ActionId", u"ExternalAppId"};
  const char16_t* textReads[] = {u"uiLanguage", u"ActionParam1", u"ActionParam2", u"ActionParam3",
                                 u"ActionParam4"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto* name : intReads) {
      // Removing first makes the "missing" row really absent, since an earlier row set the same
      // name.
      sim::RemovePageVariable(name);
      if (c.value) sim::SetPageVariable(name, *c.value);
      EXPECT_EQ(c.integer, ReadInteger(name));
    }
    for (const auto* name : textReads) {
      sim::RemovePageVariable(name);
      if (c.value) sim::SetPageVariable(name, *c.value);
      if (c.text)
        EXPECT_EQ(*c.text, ReadText(name));
      else
        EXPECT_THROW(ReadText(name), std::exception);
    }
  }
}

TEST_F(ScriptBridge, FlipToPageMessageRaisesTheWindowFirst) {
  struct Case {
    platform::WPARAM wParam;
    std::u16string statement;
  };
  // The wParam's low 32 bits are read as a signed integer: all ones gives -1 and 0x80000000 gives
  // -2147483648.
  const Case cases[] = {
      {12, u"flipToPage(12)"},
      {0, u"flipToPage(0)"},
      {~platform::WPARAM{0}, u"flipToPage(-1)"},
      {0x80000000u, u"flipToPage(-2147483648)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wParam);
    // Restart gives each case a fresh launcher, so the statement and call logs hold only this
    // case's calls.
    Restart();
    sim::DefinePageFunction(u"flipToPage", [](const std::u16string&) {
      // The window is raised before the page is asked.
      const auto calls = sim::CallLog();
      // Checked inside the page function, so ApplicationRestore must already have happened by the
      // time flipToPage is run.
      EXPECT_NE(std::find(calls.begin(), calls.end(), "ApplicationRestore"), calls.end());
    });
    // The message handler returns 0, and ApplicationBringToFront is also logged by the time
    // SendMessageA returns.
    EXPECT_EQ(0, platform::SendMessageA(launcher->Handle(), WM_PWV_FLIP_TO_PAGE, c.wParam, 0));
    EXPECT_EQ(std::vector<std::u16string>{c.statement}, Statements());
    const auto calls = sim::CallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ApplicationBringToFront"), calls.end());
  }
}

TEST_F(ScriptBridge, FlipToPageMessageRestoresAMinimisedLauncher) {
  launcher->Show();
  platform::ShowWindow(launcher->Handle(), platform::SW_MINIMIZE);
  platform::SendMessageA(launcher->Handle(), WM_PWV_FLIP_TO_PAGE, 3, 0);
  // Handling the flip also takes a minimised window out of the iconic state.
  EXPECT_FALSE(platform::IsIconic(launcher->Handle()));
  EXPECT_EQ(std::vector<std::u16string>{u"flipToPage(3)"}, Statements());
}

// Keys as the keyboard hook sees them, with and without a full-screen book.
TEST_F(ScriptBridge, KeysForwardedAndClosing) {
  struct Case {
    const char* name;
    platform::UINT message;
    int key;
    bool ctrl;
    std::optional<std::u16string> statement;
    bool closesInFullScreen;
  };
  // statement is the handleKeyboard call expected, as "key|ctrl". Only plain key releases are
  // forwarded, and only Esc and F12 presses close a full-screen book; system-key messages, Alt+Esc
  // included, do neither.
  const Case cases[] = {
      {"C released", platform::WM_KEYUP, 67, false, u"handleKeyboard(\"67|0\")", false},
      {"C released with Ctrl", platform::WM_KEYUP, 67, true, u"handleKeyboard(\"67|1\")", false},
      {"C pressed", platform::WM_KEYDOWN, 67, false, std::nullopt, false},
      {"Esc pressed", platform::WM_KEYDOWN, platform::VK_ESCAPE, false, std::nullopt, true},
      {"F12 pressed", platform::WM_KEYDOWN, platform::VK_F12, false, std::nullopt, true},
      {"Esc released", platform::WM_KEYUP, platform::VK_ESCAPE, false, u"handleKeyboard(\"27|0\")", false},
      {"character", platform::WM_CHAR, 'c', false, std::nullopt, false},
      {"Alt+C pressed", platform::WM_SYSKEYDOWN, 67, false, std::nullopt, false},
      {"Alt+C released", platform::WM_SYSKEYUP, 67, false, std::nullopt, false},
      {"Alt+Esc pressed", platform::WM_SYSKEYDOWN, platform::VK_ESCAPE, false, std::nullopt, false},
  };
  for (const bool fullScreen : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fullScreen ? ", full screen" : ", in a window"));
      Restart(fullScreen);
      sim::DefinePageFunction(u"handleKeyboard");
      launcher->Show();
      // The Ctrl state is read when the key arrives, which sets the second field of the forwarded
      // text to 1 or 0.
      sim::SetKeyDown(platform::VK_CONTROL, c.ctrl);
      // Delivered to the edit box, which holds the focus on the window's own controls.
      EXPECT_FALSE(sim::DeliverKey(launcher->MockEdit().Handle(), c.message, c.key));
      if (c.statement)
        EXPECT_EQ(std::vector<std::u16string>{*c.statement}, Statements());
      else
        EXPECT_TRUE(Statements().empty());
      // The launcher is hidden only in full screen and only for a closing key; in a window, Esc
      // and F12 presses leave it shown.
      EXPECT_EQ(fullScreen && c.closesInFullScreen, !launcher->Visible());
    }
  }
}

TEST_F(ScriptBridge, FullScreenEscEndsTheModalRun) {
  Restart(true);
  sim::AddModalStep([](platform::TForm& form) {
    sim::DeliverKey(form.Handle(), platform::WM_KEYDOWN, platform::VK_ESCAPE);
  });
  // This step must never run: the Esc in the first step has to end the modal loop, which then
  // returns mrCancel.
  sim::AddModalStep([](platform::TForm&) { ADD_FAILURE() << "still running"; });
  EXPECT_EQ(platform::mrCancel, launcher->ShowModal());
}

TEST_F(ScriptBridge, KeyReleaseWithFailingDocumentReadGoesToTheErrorReport) {
  launcher->Show();
  sim::FailDocumentRead(kFail);
  // The release is forwarded to the page, whose document read fails; the error is shown as an
  // error box instead of leaving the hook.
  EXPECT_FALSE(sim::DeliverKey(launcher->Handle(), platform::WM_KEYUP, 65));
  ASSERT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, sim::MessageBoxes()[0].type);
}

TEST_F(ScriptBridge, DiagnosticCommandShowsPageThreeThenTwoBoxes) {
  sim::DefinePageFunction(u"flipToPage");
  sim::SetPageVariable(u"ExternalAppId", Variant::FromInt32(42));
  sim::SetPageVariable(u"uiLanguage", Text(u"de"));
  std::vector<std::size_t> statementsAtBox;
  // Records how many scripts had run when each box appeared, and answers each box with OK.
  sim::OnMessageBox([&](const sim::MessageBoxRecord&) {
    statementsAtBox.push_back(sim::ScriptLog().size());
    return platform::IDOK;
  });
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kDiagnosticsCommand, 0);

  const auto sent = sim::SentMessages();
  ASSERT_EQ(2u, sent.size());
  // The flip to page 3 is the second message sent and is addressed to the launcher's own window,
  // so it passes through the same handler as any flip request.
  EXPECT_EQ(WM_PWV_FLIP_TO_PAGE, sent[1].message);
  EXPECT_EQ(launcher->Handle(), sent[1].window);
  EXPECT_EQ(3u, sent[1].wParam);
  EXPECT_EQ(std::vector<std::u16string>{u"flipToPage(3)"}, Statements());
  const auto boxes = sim::MessageBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("42", boxes[0].text);
  EXPECT_EQ("de", boxes[1].text);
  // Only the low four bits, the button set, are compared for the first box.
  EXPECT_EQ(platform::MB_OK, boxes[0].type & 0xF);
  // Both boxes come after the single flip statement, so the page is turned before the values are
  // shown.
  EXPECT_EQ((std::vector<std::size_t>{1, 1}), statementsAtBox);
}

TEST_F(ScriptBridge, DiagnosticCommandWithoutLanguageReportsTheErrorInstead) {
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kDiagnosticsCommand, 0);
  const auto boxes = sim::MessageBoxes();
  ASSERT_EQ(2u, boxes.size());
  // With no page variables set, ExternalAppId reads as 0, and the failing uiLanguage read turns
  // the second box into an error report.
  EXPECT_EQ("0", boxes[0].text);
  EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, boxes[1].type);
}

TEST_F(ScriptBridge, OtherSystemCommandsKeepTheirStandardHandling) {
  launcher->Show();
  // Masking 1525 would give 1520: only the whole value is the diagnostic command.
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kDiagnosticsCommand + 0x10000, 0);
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_TRUE(sim::ScriptLog().empty());
  // SC_CLOSE got its standard handling and hid the launcher, while neither command produced a box
  // or a script.
  EXPECT_FALSE(launcher->Visible());
}

TEST_F(ScriptBridge, TwoByteCharactersStayWholeInScriptTexts) {
  // In a double-byte code page the second byte of a character may be 0x5C, a backslash.
  sim::SetLeadByteRange(0x81, 0x9F);
  // The 0x5C after lead byte 0x83 stays single, while the real backslash that follows is doubled
  // for the script string.
  EXPECT_EQ(std::string("a\x83\x5C\\\\b"), ScriptStringText("a\x83\x5C\\b"));
  // A lead byte at the end, with no second byte, is kept as it is.
  EXPECT_EQ(std::string("\x83"), ScriptStringText("\x83"));
}

}  // namespace
