// The page link on the engine's road, where every answer comes later: statements, typed reads,
// the polling of requests as a chain, page turns, keys and the diagnostic read-out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ActionRequestsFixture.h"
#include "EngineRoadFixture.h"
#include "bridge/PageReads.h"
#include "platform/sim/SimFileDialog.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimShell.h"

using namespace enginesim;
using sim::JsValue;
using platform::Variant;

namespace {

constexpr char16_t kClear[] = u"requireTakeAction(0, \"0\", 0, \"0\", \"0\")";
constexpr char16_t kReadStart[] = u"(function (names)";

// requireTakeAction(0, "0", 0, "0", "0") puts the request variables back to nothing, as a real
// page does; every engine script the launcher ran is noted in order.
void DefineRequestPage() {
  sim::DefineEnginePageFunction(u"requireTakeAction", [](const std::u16string&) {
    sim::SetEnginePageVariable(u"ActionId", JsValue::Number(0));
    for (const auto* name : {u"ActionParam1", u"ActionParam2", u"ActionParam3", u"ActionParam4"})
      sim::SetEnginePageVariable(name, JsValue::String(u"0"));
    return std::u16string(u"null");
  });
  sim::DefineEnginePageFunction(u"onResponseActionConfirmed");
  sim::DefineEnginePageFunction(u"handleKeyboard");
  sim::DefineEnginePageFunction(u"flipToPage");
}

// The scripts run, with each read shown as "read" and any other as it is.
std::vector<std::u16string> Scripts() {
  std::vector<std::u16string> out;
  for (const auto& script : sim::EngineScriptLog()) {
    if (script == u"restoredItems()") continue;  // the reader data's, after the first navigation
    out.push_back(script.rfind(kReadStart, 0) == 0 ? u"read" : script);
  }
  return out;
}

class EnginePageLink : public EngineRoadTest {
protected:
  void SetUp() override {
    EngineRoadTest::SetUp();
    DefineRequestPage();
    bridgesim::InstallFilterStrings();
  }
  bool TimerEnabled() { return launcher->CheckAppIdTimer().Enabled(); }
};

TEST_F(EnginePageLink, TheReadScriptIsTheStudysTypedRead) {
  const auto script = PageReadScript({u"ActionId", u"uiLanguage"});
  EXPECT_EQ(0u, script.rfind(kReadStart, 0));
  EXPECT_NE(std::u16string::npos, script.find(u"if (!(n in window)) { out[n] = { missing: true }; continue; }"));
  EXPECT_NE(std::u16string::npos, script.find(u"typeof v === 'object' && v !== null ? String(v) : v"));
  const std::u16string call = u"})([\"ActionId\", \"uiLanguage\"])";
  ASSERT_GT(script.size(), call.size());
  EXPECT_EQ(call, script.substr(script.size() - call.size()));
}

// Each kind of page value reads as the WebBrowser's value of that kind reads on the other road.
TEST_F(EnginePageLink, ReadsConvertAsOnThePlayersRoad) {
  struct Case {
    const char* name;
    std::optional<JsValue> value;        // nothing: the page lacks the variable
    std::optional<Variant> asBrowser;    // nothing: the read fails
  };
  const Case cases[] = {
      {"number 7", JsValue::Number(7), Variant::FromInt32(7)},
      {"negative", JsValue::Number(-12), Variant::FromInt32(-12)},
      {"largest 32-bit", JsValue::Number(2147483647), Variant::FromInt32(2147483647)},
      {"beyond 32 bits", JsValue::Number(4294967296.0), Variant::FromDouble(4294967296.0)},
      {"fraction", JsValue::Number(2.5), Variant::FromDouble(2.5)},
      {"text of the digit 7", JsValue::String(u"7"), Variant::FromText(u"7")},
      {"text of letters", JsValue::String(u"abc"), Variant::FromText(u"abc")},
      {"empty text", JsValue::String(u""), Variant::FromText(u"")},
      {"text outside ASCII", JsValue::String(u"Gr\u00FC\u00DFe \u20AC"), Variant::FromText(u"Gr\u00FC\u00DFe \u20AC")},
      {"text with quotes", JsValue::String(u"a\"b\\c"), Variant::FromText(u"a\"b\\c")},
      {"true", JsValue::Boolean(true), Variant::FromBool(true)},
      {"false", JsValue::Boolean(false), Variant::FromBool(false)},
      {"null", JsValue::Null(), Variant::Null()},
      {"undefined", JsValue::Undefined(), Variant()},
      {"object", JsValue::Object(u"[object Object]"), Variant::FromText(u"[object Object]")},
      {"missing", std::nullopt, std::nullopt},
  };
  RunBook([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      sim::RemoveEnginePageVariable(u"x");
      if (c.value) sim::SetEnginePageVariable(u"x", *c.value);
      std::optional<TPageValue> read;
      launcher->PageLink().Read({u"x"}, [&](std::vector<TPageValue> values) { read = values.at(0); });
      EXPECT_FALSE(read) << "answered inside the call";
      Deliver();
      ASSERT_TRUE(read);
      if (!c.asBrowser) {
        EXPECT_EQ(0, PageInteger(*read));
        EXPECT_THROW(PageText(*read), platform::EOleError);
        continue;
      }
      EXPECT_FALSE(read->failure);
      const TPageValue expected{*c.asBrowser, nullptr};
      EXPECT_EQ(PageInteger(expected), PageInteger(*read));
      std::optional<std::string> expectedText, text;
      try { expectedText = PageText(expected); } catch (const std::exception&) {}
      try { text = PageText(*read); } catch (const std::exception&) {}
      EXPECT_EQ(expectedText, text);
      EXPECT_EQ(c.asBrowser->IsEmpty(), read->value.IsEmpty());
      EXPECT_EQ(c.asBrowser->IsNull(), read->value.IsNull());
    }
  });
}

// Answers the page can't give: every value fails, and the integer reads give 0.
TEST_F(EnginePageLink, FailedAndUnreadableAnswers) {
  const std::vector<std::u16string> names{u"ActionId", u"ActionParam1"};
  struct Case {
    const char* name;
    platform::HRESULT result;
    std::u16string json;
  };
  const Case cases[] = {
      {"failed call", static_cast<platform::HRESULT>(0x80070005), u""},
      {"thrown script", 0, u"null"},
      {"not JSON", 0, u"{\"ActionId\":"},
      {"names left out", 0, u"{}"},
      {"entry without a type", 0, u"{\"ActionId\":{},\"ActionParam1\":7}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto values = PageValuesFromJson(c.result, c.json, names);
    ASSERT_EQ(2u, values.size());
    for (const auto& value : values) {
      EXPECT_TRUE(value.failure);
      EXPECT_EQ(0, PageInteger(value));
      EXPECT_THROW(PageText(value), std::exception);
    }
  }
  // A number JSON can't hold (NaN, the infinities) reads as on the other road: 0 and "NaN".
  const auto nan = PageValuesFromJson(0, u"{\"ActionId\":{\"type\":\"number\",\"value\":null}}", {u"ActionId"});
  EXPECT_FALSE(nan[0].failure);
  EXPECT_EQ(0, PageInteger(nan[0]));
}

TEST_F(EnginePageLink, TickIsAChainThatClearsBeforeItCarriesOut) {
  RunBook([&] {
    ASSERT_TRUE(TimerEnabled());
    LeaveRequest(1, u"2", u"file:///https://book.pagewickvantro.example/resources/missing.pdf");
    sim::OnMessageBox([&](const sim::MessageBoxRecord&) {
      // The box of the request shows after the clear, with polling off.
      EXPECT_EQ((std::vector<std::u16string>{u"read", kClear}), Scripts());
      EXPECT_FALSE(TimerEnabled());
      return platform::IDOK;
    });
    EXPECT_EQ(1, Tick());
    EXPECT_TRUE(Scripts().empty()) << "the engine ran a script inside the call";
    Deliver();
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ("Resource does not exist.", sim::MessageBoxes()[0].text);
    EXPECT_TRUE(TimerEnabled());
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
    // The page was cleared: the next tick finds nothing to do.
    Tick();
    Deliver();
    EXPECT_EQ((std::vector<std::u16string>{u"read", kClear, u"read"}), Scripts());
  });
}

TEST_F(EnginePageLink, NothingAskedLeavesThePollingOn) {
  RunBook([&] {
    for (const auto& id : {JsValue::Number(0), JsValue::Number(-3), JsValue::String(u"x"), JsValue::Undefined()}) {
      sim::SetEnginePageVariable(u"ActionId", id);
      Tick();
      Deliver();
      EXPECT_TRUE(TimerEnabled());
    }
    sim::RemoveEnginePageVariable(u"ActionId");
    Tick();
    Deliver();
    EXPECT_TRUE(TimerEnabled());
    EXPECT_EQ(5u, Scripts().size());
    EXPECT_TRUE(ScriptsThatStartWith(u"requireTakeAction").empty());
  });
}

TEST_F(EnginePageLink, OneRequestAtATime) {
  RunBook([&] {
    LeaveRequest(1, u"1", u"2");  // the calculator
    // Ticks before the answer send no second read.
    Tick();
    Tick();
    Deliver();
    EXPECT_EQ((std::vector<std::u16string>{u"read", kClear}), Scripts());
    EXPECT_EQ(1u, sim::Processes().size());

    // While a request is carried out (here its dialog is open) no tick reads the page.
    sim::ClearCallLog();
    LeaveRequest(2, u"1", u"file:///https://book.pagewickvantro.example/book_opf_files/", u"tag");
    int readsDuringDialog = -1;
    sim::OnOpenDialog([&](const sim::OpenDialogRecord&) -> std::optional<std::u16string> {
      const auto before = Scripts().size();
      Tick();
      Deliver();
      readsDuringDialog = static_cast<int>(Scripts().size() - before);
      return std::nullopt;
    });
    Tick();
    Deliver();
    EXPECT_EQ(0, readsDuringDialog);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
    EXPECT_EQ(u"onResponseActionConfirmed(\"tag\", \"false\", \"\", 0, 0)", sim::EngineScriptLog().back());
    EXPECT_TRUE(TimerEnabled());
  });
}

TEST_F(EnginePageLink, FailedTextReadStopsThePollingWithTheReport) {
  RunBook([&] {
    LeaveRequest(1, u"1", u"2");
    sim::RemoveEnginePageVariable(u"ActionParam3");
    Tick();
    Deliver();
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, sim::MessageBoxes()[0].type);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
    EXPECT_FALSE(TimerEnabled());
    // Not cleared, not carried out.
    EXPECT_EQ(std::vector<std::u16string>{u"read"}, Scripts());
    EXPECT_TRUE(sim::Processes().empty());
  });
}

TEST_F(EnginePageLink, RequestPathsAtTheVirtualHostNameTheProgramFolder) {
  sim::AddFile("C:\\Book\\resources\\notes.txt", "notes");
  sim::AddFile("C:\\Pictures\\bird.png", "png");
  RunBook([&] {
    // A resource of the book, in both slash forms.
    LeaveRequest(1, u"2", u"file:///https://book.pagewickvantro.example/resources/notes.txt");
    Tick();
    Deliver();
    LeaveRequest(1, u"2", u"https:\\\\book.pagewickvantro.example\\resources\\notes.txt");
    Tick();
    Deliver();
    // A page of the book handed to the shell.
    LeaveRequest(1, u"3", u"https://book.pagewickvantro.example/resources/page.html");
    Tick();
    Deliver();
    const auto runs = sim::ShellExecutions();
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ("C:\\Book\\resources\\notes.txt", runs[0].file);
    EXPECT_EQ("C:\\Book\\resources\\notes.txt", runs[1].file);
    EXPECT_EQ("C:\\Book\\resources\\page.html", runs[2].file);
    EXPECT_EQ(launcher->Handle(), runs[0].owner);

    // An import beside the folder the page names.
    sim::OnOpenDialog([](const sim::OpenDialogRecord&) { return std::optional<std::u16string>(u"C:\\Pictures\\bird.png"); });
    LeaveRequest(2, u"1", u"file:///https://book.pagewickvantro.example/book_opf_files/", u"t\"1");
    Tick();
    Deliver();
    EXPECT_EQ("png", sim::FileContent("C:\\Book\\resources\\_mydata_\\bird.png"));
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\\\"1\", \"true\", \"bird.png\", 0, 0)", sim::EngineScriptLog().back());
    EXPECT_EQ(launcher->Handle(), sim::OpenDialogs().at(0).owner);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
  });
}

// Request paths at the virtual host whose text does not narrow as it stands (full-width
// look-alikes that best fit would turn into separators and dots) name nothing.
TEST_F(EnginePageLink, RequestPathsWithLookAlikesNameNothing) {
  sim::AddFile("C:\\Book\\resources\\notes.txt", "notes");
  sim::AddFile("C:\\secret.txt", "secret");
  sim::AddFile("C:\\Pictures\\bird.png", "png");
  RunBook([&] {
    LeaveRequest(1, u"2", u"file:///https://book.pagewickvantro.example/resources\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3Csecret.txt");
    Tick();
    Deliver();
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ("Resource does not exist.", sim::MessageBoxes()[0].text);
    LeaveRequest(1, u"3", u"https://book.pagewickvantro.example/resources\uFF0F\uFF0E\uFF0E\uFF0Fnotes.txt");
    Tick();
    Deliver();
    EXPECT_TRUE(sim::ShellExecutions().empty());
    sim::OnOpenDialog([](const sim::OpenDialogRecord&) { return std::optional<std::u16string>(u"C:\\Pictures\\bird.png"); });
    LeaveRequest(2, u"1", u"file:///https://book.pagewickvantro.example/book_opf_files\uFF3C\uFF0E\uFF0E\uFF3C", u"t");
    Tick();
    Deliver();
    EXPECT_TRUE(sim::OpenDialogs().empty());
    EXPECT_EQ(u"onResponseActionConfirmed(\"t\", \"false\", \"\", 0, 0)", sim::EngineScriptLog().back());
    EXPECT_TRUE(TimerEnabled());
  });
}

TEST_F(EnginePageLink, FlipToPageAndKeys) {
  RunBook([&] {
    EXPECT_EQ(0, platform::SendMessageA(launcher->Handle(), WM_PWV_FLIP_TO_PAGE, 12, 0));
    Deliver();
    EXPECT_EQ(std::vector<std::u16string>{u"flipToPage(12)"}, Scripts());
    const auto calls = sim::CallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ApplicationBringToFront"), calls.end());

    // Keys typed in the page, as its script reports them: releases go to the page, with the
    // Ctrl state.
    const std::u16string top = u"https://book.pagewickvantro.example/pagewickvantro.html";
    sim::PostWebMessageFromPage(View(), top, u"{\"pwvKey\":\"down\",\"keyCode\":39}");
    sim::PostWebMessageFromPage(View(), top, u"{\"pwvKey\":\"up\",\"keyCode\":39}");
    Deliver();
    sim::PostWebMessageFromPage(View(), top, u"{\"pwvKey\":\"up\",\"keyCode\":37,\"ctrl\":true}");
    Deliver();
    EXPECT_EQ((std::vector<std::u16string>{u"flipToPage(12)", u"handleKeyboard(\"39|0\")",
                                           u"handleKeyboard(\"37|1\")"}),
              Scripts());
    // Esc in a book that is not full-screen closes nothing.
    sim::PostWebMessageFromPage(View(), top, u"{\"pwvKey\":\"down\",\"keyCode\":27}");
    Deliver();
    EXPECT_EQ(platform::mrNone, launcher->ModalResult());
  });
}

TEST_F(EnginePageLink, DiagnosticsShowTheirBoxesOutsideTheEnginesHandler) {
  sim::SetEnginePageVariable(u"ExternalAppId", JsValue::String(u"42"));
  sim::SetEnginePageVariable(u"uiLanguage", JsValue::String(u"fr"));
  RunBook([&] {
    platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kDiagnosticsCommand, 0);
    EXPECT_TRUE(sim::MessageBoxes().empty());
    Deliver();
    EXPECT_EQ((std::vector<std::u16string>{u"flipToPage(3)", u"read"}), Scripts());
    ASSERT_EQ(2u, sim::MessageBoxes().size());
    EXPECT_EQ("42", sim::MessageBoxes()[0].text);
    EXPECT_EQ("fr", sim::MessageBoxes()[1].text);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());

    // Without uiLanguage: the first box, then the error report.
    sim::RemoveEnginePageVariable(u"uiLanguage");
    platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kDiagnosticsCommand, 0);
    Deliver();
    ASSERT_EQ(4u, sim::MessageBoxes().size());
    EXPECT_EQ("42", sim::MessageBoxes()[2].text);
    EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, sim::MessageBoxes()[3].type);
  });
}

TEST_F(EnginePageLink, FailingScriptsReadAsNothingAsked) {
  RunBook([&] {
    LeaveRequest(1, u"1", u"2");
    sim::FailExecuteScript(static_cast<platform::HRESULT>(0x80004005));
    Tick();
    Deliver();
    EXPECT_TRUE(TimerEnabled());
    EXPECT_TRUE(sim::Processes().empty());
    EXPECT_TRUE(sim::MessageBoxes().empty());
  });
}

}  // namespace
