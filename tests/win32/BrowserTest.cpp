// The hosted WebBrowser control under Wine. Wine has no HTML engine here: the control is created
// and navigates, but never has a document, so the page objects are exercised on the simulated
// page only; the VARIANT conversions and late-bound reads run for real.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "platform/Browser.h"
#include "platform/Ui.h"
#include "platform/win32/Win32Variant.h"
#include "support/TestFiles.h"

using namespace std::chrono_literals;

namespace {

::HWND W(platform::HWND h) { return reinterpret_cast<::HWND>(h); }

// A 640x480 form that builds its TWebBrowser in FormCreate; if that construction throws, browser
// stays null, which every test checks first.
class BrowserForm : public platform::TForm {
public:
  BrowserForm() : TForm(Design()) {}
  void FormCreate() override { browser = std::make_unique<platform::TWebBrowser>(*this); }
  static platform::TFormDesign Design() {
    platform::TFormDesign design;
    design.Caption = u"Browser";
    design.Left = 0;
    design.Top = 0;
    design.Width = 640;
    design.Height = 480;
    return design;
  }
  // Owned by the form; resetting it destroys the control's container window, as the first test
  // checks.
  std::unique_ptr<platform::TWebBrowser> browser;
};

class Browser : public testing::Test {
protected:
  // COM is initialised on the test thread before the control or any VARIANT code runs, and
  // TearDown balances it.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr))); }
  void TearDown() override { ::CoUninitialize(); }
};

// The container must be a direct child of the form's window, aligned to the client area, and
// follow it on SetBounds: after 500x300 it still starts at 0,0 and matches ClientWidth and
// ClientHeight.
TEST_F(Browser, CreatedAsAChildThatFillsTheClientArea) {
  uitest::DialogWatcher watcher;  // an error from FormCreate would show up here
  {
    auto form = platform::CreateForm<BrowserForm>();
    ASSERT_TRUE(form->browser) << "creation failed";
    const ::HWND container = W(form->browser->Handle());
    EXPECT_EQ(::GetParent(container), W(form->Handle()));
    EXPECT_EQ(form->browser->Align(), platform::TAlign::alClient);
    EXPECT_EQ(form->browser->Width(), form->ClientWidth());
    EXPECT_EQ(form->browser->Height(), form->ClientHeight());
    form->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(form->browser->Left(), 0);
    EXPECT_EQ(form->browser->Top(), 0);
    EXPECT_EQ(form->browser->Width(), form->ClientWidth());
    EXPECT_EQ(form->browser->Height(), form->ClientHeight());
    form->browser.reset();
    // The old handle no longer names a window once the control is gone.
    EXPECT_FALSE(::IsWindow(container));
  }
  // The watcher spans the whole block, so a dialog raised during creation or destruction also
  // fails the test.
  EXPECT_TRUE(watcher.Seen().empty());
}

TEST_F(Browser, NavigatesAndHasNoDocumentWithoutAnHtmlEngine) {
  uitest::DialogWatcher watcher;
  const std::string folder = testsupport::ScratchFolder();
  testsupport::WriteTestFile(folder + "page.html", "<html><title>t</title><body>x</body></html>");
  {
    auto form = platform::CreateForm<BrowserForm>();
    ASSERT_TRUE(form->browser);
    EXPECT_FALSE(form->browser->Document().has_value()) << "nothing before navigation";
    std::string path = folder + "page.html?pn=&nopdf=1";
    // The query text rides on the file path; after 1.5 s of pumping messages the control still has
    // no document.
    form->browser->Navigate(std::u16string(path.begin(), path.end()));
    uitest::PumpFor(1500ms);
    EXPECT_FALSE(form->browser->Document().has_value());
    // No installer or other dialog came up while the control worked.
    EXPECT_TRUE(uitest::VisibleDialogs(::GetCurrentThreadId()).empty());
  }
  EXPECT_TRUE(watcher.Seen().empty());
  testsupport::RemoveScratch(folder);
}

TEST_F(Browser, KeysForTheControlsWindowsSkipTheFormsHook) {
  struct Hooked : BrowserForm {
    int keys = 0;
    // Counts each key the form's hook is offered; returning false lets the key go on.
    bool WantChildKey(platform::HWND, UINT, WPARAM, LPARAM) override {
      ++keys;
      return false;
    }
  };
  auto form = platform::CreateForm<Hooked>();
  ASSERT_TRUE(form->browser);
  // The first child of the container is the control's own window; keys posted to it must not reach
  // the hook, while a key posted to the container does, once.
  const ::HWND inner = ::GetWindow(W(form->browser->Handle()), GW_CHILD);
  ASSERT_NE(inner, nullptr) << "the control has a window inside the container";
  ::PostMessageA(inner, WM_KEYDOWN, 'A', 1);
  ::PostMessageA(inner, WM_KEYUP, 'A', 0xC0000001);
  // Pumping dispatches the posted messages before the count is read.
  uitest::PumpFor(100ms);
  EXPECT_EQ(form->keys, 0);
  ::PostMessageA(W(form->browser->Handle()), WM_KEYUP, 'B', 0xC0000001);
  uitest::PumpFor(50ms);
  EXPECT_EQ(form->keys, 1) << "the container itself is the form's own control";
}

// --- VARIANT conversions --------------------------------------------------------------------------
VARIANT Bstr(const wchar_t* text) {
  // Returns a VT_BSTR VARIANT owning a new BSTR; the caller must VariantClear it, as the
  // conversion loop does for each row.
  VARIANT v;
  ::VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = ::SysAllocString(text);
  return v;
}

struct Conversion {
  const char* name;
  VARIANT value;
  bool intOk;
  std::int32_t asInt;
  bool textOk;
  std::u16string asText;
};

TEST_F(Browser, VariantConversionsFollowVariantChangeType) {
  // Each VARIANT starts as VT_EMPTY from VariantInit before its type and value are set; none of
  // these own memory, only the BSTR rows do.
  VARIANT empty, i4, r8Up, r8Down, r8Text, boolTrue, boolFalse, null, big;
  ::VariantInit(&empty);
  ::VariantInit(&i4);
  V_VT(&i4) = VT_I4;
  V_I4(&i4) = -7;
  ::VariantInit(&r8Up);
  V_VT(&r8Up) = VT_R8;
  V_R8(&r8Up) = 7.5;
  ::VariantInit(&r8Down);
  V_VT(&r8Down) = VT_R8;
  V_R8(&r8Down) = 6.5;
  ::VariantInit(&r8Text);
  V_VT(&r8Text) = VT_R8;
  V_R8(&r8Text) = 0.25;
  ::VariantInit(&boolTrue);
  V_VT(&boolTrue) = VT_BOOL;
  V_BOOL(&boolTrue) = VARIANT_TRUE;
  ::VariantInit(&boolFalse);
  V_VT(&boolFalse) = VT_BOOL;
  V_BOOL(&boolFalse) = VARIANT_FALSE;
  ::VariantInit(&null);
  V_VT(&null) = VT_NULL;
  ::VariantInit(&big);
  V_VT(&big) = VT_R8;
  V_R8(&big) = 3e9;

  // The structs are copied bitwise into the rows, so each BSTR has one owner, the row, which is
  // cleared after its checks; expectations match the simulated table, such as 7.5 to 8, 6.5 to 6
  // and true to -1.
  Conversion cases[] = {
      {"empty", empty, true, 0, true, u""},
      {"I4", i4, true, -7, true, u"-7"},
      {"BSTR 12", Bstr(L"12"), true, 12, true, u"12"},
      {"BSTR blanks", Bstr(L" 7 "), true, 7, true, u" 7 "},
      {"BSTR abc", Bstr(L"abc"), false, 0, true, u"abc"},
      {"BSTR empty", Bstr(L""), false, 0, true, u""},
      {"R8 7.5", r8Up, true, 8, true, u"7.5"},
      {"R8 6.5", r8Down, true, 6, true, u"6.5"},
      {"R8 0.25", r8Text, true, 0, true, u"0.25"},
      {"BOOL true", boolTrue, true, -1, true, u"-1"},
      {"BOOL false", boolFalse, true, 0, true, u"0"},
      {"NULL", null, false, 0, false, u""},
      {"R8 3e9", big, false, 0, true, u"3000000000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Variant value = platform::win32::VariantFrom(c.value);
    if (c.intOk) {
      EXPECT_EQ(value.ToInt32(), c.asInt);
    } else {
      EXPECT_THROW(value.ToInt32(), platform::EVariantError);
    }
    if (c.textOk) {
      EXPECT_EQ(value.ToText(), c.asText);
    } else {
      EXPECT_THROW(value.ToText(), platform::EVariantError);
    }
    ::VariantClear(&c.value);
  }
}

// The error texts of this build must match the simulated ones word for word.
TEST_F(Browser, VariantErrorTextsNameTheTypes) {
  const platform::Variant text = platform::Variant::FromText(u"abc");
  try {
    text.ToInt32();
    FAIL() << "no error";
  } catch (const platform::EVariantError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (OleStr) into type (Integer)");
  }
  try {
    platform::Variant::FromDouble(3e9).ToInt32();
    FAIL() << "no error";
  } catch (const platform::EVariantError& e) {
    EXPECT_STREQ(e.what(), "Overflow while converting variant of type (Double) into type (Integer)");
  }
  try {
    platform::Variant::Null().ToText();
    FAIL() << "no error";
  } catch (const platform::EVariantError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (String)");
  }
}

// AsVARIANT gives each Variant kind its VARIANT type; a copy keeps its text after the source is
// reassigned, and reading a member of an integer throws.
TEST_F(Browser, VariantsMadeHereHoldTheirValues) {
  using platform::Variant;
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant())), VT_EMPTY);
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant::FromInt32(5))), VT_I4);
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant::FromText(u"x"))), VT_BSTR);
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant::FromBool(true))), VT_BOOL);
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant::FromDouble(1.5))), VT_R8);
  EXPECT_EQ(V_VT(&platform::win32::AsVARIANT(Variant::Null())), VT_NULL);
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
  EXPECT_FALSE(Variant::FromInt32(0).IsObject());
  Variant a = Variant::FromText(u"\u4e2d\u6587");
  Variant b = a;
  a = Variant::FromInt32(3);
  EXPECT_EQ(b.ToText(), u"\u4e2d\u6587");
  EXPECT_EQ(a.ToInt32(), 3);
  EXPECT_THROW(Variant::FromInt32(3).ReadMember(u"x"), platform::EVariantError);
}

// --- Late-bound reads -----------------------------------------------------------------------------
// An automation object that exists without an HTML engine: the script runtime's dictionary.
TEST_F(Browser, LateBoundReadsByName) {
  CLSID clsid;
  // Scripting.Dictionary supplies an IDispatch object without an HTML engine.
  ASSERT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"Scripting.Dictionary", &clsid)));
  IDispatch* raw = nullptr;
  ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                           reinterpret_cast<void**>(&raw))));
  VARIANT holder;
  ::VariantInit(&holder);
  V_VT(&holder) = VT_DISPATCH;
  V_DISPATCH(&holder) = raw;  // the variant owns the reference
  // The Variant must keep the object alive by itself, because clearing holder releases the
  // reference CoCreateInstance gave.
  const platform::Variant dictionary = platform::win32::VariantFrom(holder);
  ::VariantClear(&holder);

  EXPECT_TRUE(dictionary.IsObject());
  // A new dictionary has Count 0, read by name through IDispatch.
  EXPECT_EQ(dictionary.ReadMember(u"Count").ToInt32(), 0);
  EXPECT_EQ(dictionary.ReadMember(u"count").ToText(), u"0") << "names are matched without case";
  try {
    // An unknown name throws EOleError carrying DISP_E_UNKNOWNNAME and a non-empty message.
    dictionary.ReadMember(u"NoSuchMember");
    FAIL() << "no error";
  } catch (const platform::EOleError& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.Code()), 0x80020006u);  // DISP_E_UNKNOWNNAME
    EXPECT_STRNE(e.what(), "");
  }
}

TEST_F(Browser, OleErrorsCarryTheSystemText) {
  try {
    // OleCheck throws only for failure codes; 0 and 1 pass below.
    platform::OleCheck(static_cast<platform::HRESULT>(0x80004002));
    FAIL() << "no error";
  } catch (const platform::EOleError& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.Code()), 0x80004002u);
    EXPECT_STRNE(e.what(), "");
  }
  EXPECT_NO_THROW(platform::OleCheck(0));
  EXPECT_NO_THROW(platform::OleCheck(1));  // S_FALSE is no failure
  // For 0xA0001234 the text is "OLE error " followed by the code in eight upper-case hex digits.
  EXPECT_EQ(platform::OleErrorMessage(static_cast<platform::HRESULT>(0xA0001234)),
            "OLE error A0001234");
}

}  // namespace
