// The simulated browser and its scripted page, walked the way the page bridge uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Browser.h"
#include "platform/Ui.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimUi.h"

namespace {

using platform::Variant;

// A form of 800 by 600 that carries one browser control. The browser member is built after the
// TForm base, so it can take the form as its parent. It is destroyed with the form, which is what
// brings sim::LiveBrowsers back to zero.
class Host : public platform::TForm {
public:
  Host() : TForm(platform::TFormDesign{u"Host", 0, 0, 800, 600}), browser(*this) {}
  platform::TWebBrowser browser;
};

// The code the scripted page gives for a name it does not know. ExecScript returns it, and
// EOleError::Code carries it when a late-bound read fails.
constexpr platform::HRESULT kUnknownName = static_cast<platform::HRESULT>(0x80020006);
// A failure code the tests inject into the simulation. When raised, it is reported with the text
// "Unspecified error.".
constexpr platform::HRESULT kFail = static_cast<platform::HRESULT>(0x80004005);

// Runs a statement the way the bridge does: document, IHTMLDocument2, parent window, execScript.
// Returns the execScript result, or 1 when there was nothing to run it in.
platform::HRESULT RunStatement(const platform::TWebBrowser& browser, const std::u16string& code) {
  // Before sim::SetPageDocument the browser has no document. Both empty checks return 1 rather
  // than throw, so a caller can tell "nothing to run it in" apart from 0 and from an error code
  // such as kUnknownName.
  const auto document = browser.Document();
  if (!document) return 1;
  // QueryHtmlDocument2 throws EIntfCastError for a NotHtml document. ParentWindow is empty for
  // NoWindow and throws EOleError under sim::FailParentWindow. Only the empty case reaches the
  // check below.
  const auto window = document->QueryHtmlDocument2().ParentWindow();
  if (!window) return 1;
  return window->ExecScript(code, u"JavaScript");
}

// Reads a page variable late-bound: the document's parentWindow, then the variable.
Variant ReadVariable(const platform::TWebBrowser& browser, const std::u16string& name) {
  const auto document = browser.Document();
  // The same exception type and text that DocumentsThatAreNotWholePages expects when the document
  // has no window.
  if (!document) throw platform::EVariantError("Invalid variant operation");
  // Both reads are late-bound. A name the page never defined raises EOleError with kUnknownName.
  // For a NotHtml document the first read already fails.
  return document->ReadMember(u"parentWindow").ReadMember(name);
}

TEST(SimBrowser, ControlFillsItsFormAndRecordsNavigation) {
  // CreateForm builds the Host, so exactly one simulated browser is live.
  auto host = platform::CreateForm<Host>();
  EXPECT_EQ(sim::LiveBrowsers(), 1);
  // The control fills the form's client area, both at creation and after SetBounds resizes the
  // form.
  EXPECT_EQ(host->browser.Width(), host->ClientWidth());
  host->SetBounds(0, 0, 1000, 700);
  EXPECT_EQ(host->browser.Height(), host->ClientHeight());
  // The URL is recorded unchanged, empty parameter included.
  host->browser.Navigate(u"C:\\Book\\pagewickvantro.html?pn=&nopdf=1");
  EXPECT_EQ(sim::Navigations(), std::vector<std::u16string>{u"C:\\Book\\pagewickvantro.html?pn=&nopdf=1"});
  // After sim::FailNavigate, the next Navigate throws EOleError and records nothing.
  sim::FailNavigate(kFail);
  EXPECT_THROW(host->browser.Navigate(u"x"), platform::EOleError);
  host.reset();
  EXPECT_EQ(sim::LiveBrowsers(), 0);
}

TEST(SimBrowser, CreationFailureRaises) {
  // CreateForm itself throws, so no form comes back. The EOleError carries the injected code and
  // its system text.
  sim::FailBrowserCreation(kFail);
  try {
    platform::CreateForm<Host>();
    FAIL() << "no error";
  } catch (const platform::EOleError& e) {
    EXPECT_EQ(e.Code(), kFail);
    EXPECT_STREQ(e.what(), "Unspecified error.");
  }
}

TEST(SimBrowser, StatementsRunInTheScriptedPage) {
  auto host = platform::CreateForm<Host>();
  // With no document yet, RunStatement takes its early return, so nothing reaches the script log.
  EXPECT_EQ(RunStatement(host->browser, u"flipToPage(3)"), 1) << "no document yet";
  EXPECT_TRUE(sim::ScriptLog().empty());

  sim::SetPageDocument(sim::PageDocumentKind::Html);
  sim::SetPageVariable(u"ActionId", Variant::FromInt32(1));
  std::vector<std::u16string> calls;
  // The function receives the whole statement text. It also sets ActionId from 1 to 0, so the
  // later ReadVariable sees the page's state after the call.
  sim::DefinePageFunction(u"requireTakeAction", [&](const std::u16string& statement) {
    calls.push_back(statement);
    sim::SetPageVariable(u"ActionId", Variant::FromInt32(0));
  });
  // Defined with no body, so a call to it only succeeds and is logged.
  sim::DefinePageFunction(u"flipToPage");
  EXPECT_EQ(RunStatement(host->browser, u"requireTakeAction(0, \"0\", 0, \"0\", \"0\")"), 0);
  // Leading spaces and a space before the parenthesis still match flipToPage, so the statement
  // returns 0.
  EXPECT_EQ(RunStatement(host->browser, u"  flipToPage (12)"), 0);
  // handleKeyboard was never defined. ExecScript returns kUnknownName instead of throwing, and the
  // statement is still logged.
  EXPECT_EQ(RunStatement(host->browser, u"handleKeyboard(\"67|1\")"), kUnknownName);
  // A statement that is not a call returns 0 and calls no page function.
  EXPECT_EQ(RunStatement(host->browser, u"var x = 1"), 0) << "not a call";
  EXPECT_EQ(calls, std::vector<std::u16string>{u"requireTakeAction(0, \"0\", 0, \"0\", \"0\")"});
  EXPECT_EQ(ReadVariable(host->browser, u"ActionId").ToInt32(), 0);
  const auto log = sim::ScriptLog();
  // All four statements are logged in order, whether they succeeded or not. Index 2 is the failing
  // one, logged with the language RunStatement passes.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2].code, u"handleKeyboard(\"67|1\")");
  EXPECT_EQ(log[2].language, u"JavaScript");
}

TEST(SimBrowser, VariablesOfEachKind) {
  auto host = platform::CreateForm<Host>();
  sim::SetPageDocument(sim::PageDocumentKind::Html);
  sim::SetPageVariable(u"ExternalAppId", Variant::FromInt32(7));
  sim::SetPageVariable(u"ActionParam1", Variant::FromText(u"7"));
  sim::SetPageVariable(u"ActionParam2", Variant::FromText(u""));
  sim::SetPageVariable(u"flag", Variant::FromBool(true));
  sim::SetPageVariable(u"undefinedValue", Variant());
  sim::SetPageVariable(u"nothing", Variant::Null());

  EXPECT_EQ(ReadVariable(host->browser, u"ExternalAppId").ToInt32(), 7);
  // The text "7" converts to the integer 7.
  EXPECT_EQ(ReadVariable(host->browser, u"ActionParam1").ToInt32(), 7);
  EXPECT_EQ(ReadVariable(host->browser, u"ActionParam2").ToText(), u"");
  // A true bool reads as -1 when converted to an integer.
  EXPECT_EQ(ReadVariable(host->browser, u"flag").ToInt32(), -1);
  // An empty variant converts to 0 and to empty text. A Null variant refuses the integer
  // conversion with EVariantError.
  EXPECT_EQ(ReadVariable(host->browser, u"undefinedValue").ToInt32(), 0);
  EXPECT_EQ(ReadVariable(host->browser, u"undefinedValue").ToText(), u"");
  EXPECT_THROW(ReadVariable(host->browser, u"nothing").ToInt32(), platform::EVariantError);
  try {
    // A name never set raises EOleError with kUnknownName; it does not yield an empty variant.
    ReadVariable(host->browser, u"ActionParam3");
    FAIL() << "no error";
  } catch (const platform::EOleError& e) {
    EXPECT_EQ(e.Code(), kUnknownName);
    EXPECT_STREQ(e.what(), "Unknown name.");
  }
  // Removing a variable makes its name unknown again.
  sim::RemovePageVariable(u"ExternalAppId");
  EXPECT_THROW(ReadVariable(host->browser, u"ExternalAppId"), platform::EOleError);

  // The page's window object read directly.
  const auto window = host->browser.Document()->QueryHtmlDocument2().ParentWindow();
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->ReadMember(u"ActionParam1").ToText(), u"7");
  // AsVariant wraps the document as an object.
  EXPECT_TRUE(host->browser.Document()->AsVariant().IsObject());
}

TEST(SimBrowser, DocumentsThatAreNotWholePages) {
  auto host = platform::CreateForm<Host>();
  sim::SetPageDocument(sim::PageDocumentKind::NotHtml);
  // A NotHtml document exists but refuses the IHTMLDocument2 cast.
  ASSERT_TRUE(host->browser.Document().has_value());
  try {
    host->browser.Document()->QueryHtmlDocument2();
    FAIL() << "no error";
  } catch (const platform::EIntfCastError& e) {
    EXPECT_STREQ(e.what(), "Interface not supported");
  }
  EXPECT_THROW(ReadVariable(host->browser, u"ActionId"), platform::EOleError);

  // With NoWindow, RunStatement returns 1 and logs nothing, while ReadVariable fails with
  // EVariantError.
  sim::SetPageDocument(sim::PageDocumentKind::NoWindow);
  EXPECT_EQ(RunStatement(host->browser, u"flipToPage(1)"), 1);
  EXPECT_TRUE(sim::ScriptLog().empty());
  try {
    ReadVariable(host->browser, u"ActionId");
    FAIL() << "no error";
  } catch (const platform::EVariantError& e) {
    EXPECT_STREQ(e.what(), "Invalid variant operation");
  }

  sim::SetPageDocument(sim::PageDocumentKind::Html);
  // FailParentWindow makes ParentWindow throw rather than return empty, so RunStatement's empty
  // check is never reached and the EOleError escapes.
  sim::FailParentWindow(kFail);
  EXPECT_THROW(RunStatement(host->browser, u"flipToPage(1)"), platform::EOleError);
  // FailDocumentRead makes Document itself throw.
  sim::FailDocumentRead(kFail);
  EXPECT_THROW(host->browser.Document(), platform::EOleError);
}

}  // namespace
