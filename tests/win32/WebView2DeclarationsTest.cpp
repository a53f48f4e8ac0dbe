// The hand-made WebView2 declarations against the SDK's WebView2.idl (1.0.1343.22, the same in
// 1.0.3415): the slot of every method the launcher calls or implements, the last slot of each
// interface, the IIDs and the sizes and values that cross the interface.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/WebView2Declarations.h"

namespace {

using namespace webview2;

// The slot after IUnknown's three that a pointer to a virtual member names. GCC's C++ ABI keeps
// such a pointer as 1 + the method's offset in the vtable; -1 for anything else.
template <class M>
int Slot(M member) {
  // The static_assert stops the build wherever a pointer to a member function is not two words, a
  // function word and then a this-adjustment, so the memcpy below copies exactly that pair.
  static_assert(sizeof(M) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t raw[2];
  // A member pointer can't be cast to an integer, so its bytes are copied out; only the first word
  // is read, and the adjustment in raw[1] is ignored.
  std::memcpy(raw, &member, sizeof raw);
  // An even first word is a plain function address, so the member is not virtual and has no slot
  // to report.
  if ((raw[0] & 1) == 0) return -1;
  // Take Navigate in vtable entry 5 with 8-byte pointers: its offset is 40, stored as 41, and (41
  // - 1) / 8 - 3 gives 2; with 4-byte pointers it is stored as 21, and (21 - 1) / 4 - 3 also gives
  // 2.
  return static_cast<int>((raw[0] - 1) / sizeof(void*)) - 3;
}

// One row of the table: the printable name shown on failure, the slot read from the declaration,
// and the slot counted in the IDL.
struct SlotCase {
  const char* method;
  int slot;
  int expected;
};
// The macro stringizes the interface and method into "I::M" for the message and takes &I::M, so a
// method missing from the declarations fails the build rather than the test.
#define PWV_SLOT(I, M, N) \
  SlotCase { #I "::" #M, Slot(&I::M), N }

// Checks the reading itself: IUnknown's entries 0 to 2 come out as -3 to -1, so AddRef is -2; if
// this were off, every expectation below would be off by the same amount.
TEST(WebView2Declarations, SlotReading) {
  // IUnknown's own three come before everything.
  EXPECT_EQ(Slot(&IUnknown::AddRef), -2);
  EXPECT_EQ(Slot(&IUnknown::Release), -1);
}

// A declaration added, dropped or moved ahead of a method shifts that method's slot, and checking
// each interface's last slot catches such a shift even where no method after it is called.
TEST(WebView2Declarations, SlotsFollowTheIdl) {
  // For _2 and _3 the expected numbers run on past ICoreWebView2's last slot, 57, so a wrong count
  // in ICoreWebView2 also shows up in them; each handler has only Invoke, at 0.
  const SlotCase cases[] = {
      PWV_SLOT(ICoreWebView2, get_Settings, 0),
      PWV_SLOT(ICoreWebView2, Navigate, 2),
      PWV_SLOT(ICoreWebView2, add_NavigationStarting, 4),
      PWV_SLOT(ICoreWebView2, remove_NavigationStarting, 5),
      PWV_SLOT(ICoreWebView2, add_NavigationCompleted, 12),
      PWV_SLOT(ICoreWebView2, remove_NavigationCompleted, 13),
      PWV_SLOT(ICoreWebView2, add_ProcessFailed, 22),
      PWV_SLOT(ICoreWebView2, remove_ProcessFailed, 23),
      PWV_SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 24),
      PWV_SLOT(ICoreWebView2, RemoveScriptToExecuteOnDocumentCreated, 25),
      PWV_SLOT(ICoreWebView2, ExecuteScript, 26),
      PWV_SLOT(ICoreWebView2, PostWebMessageAsJson, 29),
      PWV_SLOT(ICoreWebView2, add_WebMessageReceived, 31),
      PWV_SLOT(ICoreWebView2, add_NewWindowRequested, 41),
      PWV_SLOT(ICoreWebView2, remove_NewWindowRequested, 42),
      PWV_SLOT(ICoreWebView2, remove_WindowCloseRequested, 57),  // the last
      PWV_SLOT(ICoreWebView2_2, get_Environment, 64),            // the last of _2
      PWV_SLOT(ICoreWebView2_3, SetVirtualHostNameToFolderMapping, 68),
      PWV_SLOT(ICoreWebView2_3, ClearVirtualHostNameToFolderMapping, 69),  // the last of _3
      PWV_SLOT(ICoreWebView2Controller, put_IsVisible, 1),
      PWV_SLOT(ICoreWebView2Controller, put_Bounds, 3),
      PWV_SLOT(ICoreWebView2Controller, MoveFocus, 9),
      PWV_SLOT(ICoreWebView2Controller, add_AcceleratorKeyPressed, 16),
      PWV_SLOT(ICoreWebView2Controller, remove_AcceleratorKeyPressed, 17),
      PWV_SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 20),
      PWV_SLOT(ICoreWebView2Controller, Close, 21),
      PWV_SLOT(ICoreWebView2Controller, get_CoreWebView2, 22),  // the last
      PWV_SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 0),
      PWV_SLOT(ICoreWebView2Environment, remove_NewBrowserVersionAvailable, 4),  // the last
      PWV_SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 7),
      PWV_SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 9),
      PWV_SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 11),
      PWV_SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 15),
      PWV_SLOT(ICoreWebView2Settings, put_IsBuiltInErrorPageEnabled, 17),  // the last
      PWV_SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 0),
      PWV_SLOT(ICoreWebView2EnvironmentOptions, put_AdditionalBrowserArguments, 1),
      PWV_SLOT(ICoreWebView2EnvironmentOptions, get_Language, 2),
      PWV_SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 4),
      PWV_SLOT(ICoreWebView2EnvironmentOptions, get_AllowSingleSignOnUsingOSPrimaryAccount, 6),
      PWV_SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 7),  // the last
      PWV_SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_KeyEventKind, 0),
      PWV_SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_VirtualKey, 1),
      PWV_SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_PhysicalKeyStatus, 3),
      PWV_SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, put_Handled, 5),  // the last
      PWV_SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 0),
      PWV_SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 5),
      PWV_SLOT(ICoreWebView2NavigationStartingEventArgs, get_NavigationId, 6),  // the last
      PWV_SLOT(ICoreWebView2NavigationCompletedEventArgs, get_IsSuccess, 0),
      PWV_SLOT(ICoreWebView2NavigationCompletedEventArgs, get_NavigationId, 2),  // the last
      PWV_SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 0),
      PWV_SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 3),
      PWV_SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_WindowFeatures, 7),  // the last
      PWV_SLOT(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind, 0),
      PWV_SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 0),
      PWV_SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 1),
      PWV_SLOT(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString, 2),  // the last
      PWV_SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2ExecuteScriptCompletedHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2NavigationCompletedEventHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2ProcessFailedEventHandler, Invoke, 0),
      PWV_SLOT(ICoreWebView2AcceleratorKeyPressedEventHandler, Invoke, 0),
  };
  // EXPECT rather than ASSERT lets every row run after a failure, and each failure names its
  // method.
  for (const auto& c : cases) EXPECT_EQ(c.slot, c.expected) << c.method;
}

// StringFromGUID2 writes the braced form, 38 characters plus the terminator, and returns that
// count of 39, so 40 characters are room enough.
std::string Text(const IID& iid) {
  wchar_t buffer[40] = {};
  const int n = ::StringFromGUID2(iid, buffer, 40);
  // n - 1 drops the terminator, and each wide character is narrowed as it is, which loses nothing
  // because GUID text is ASCII; a zero return gives an empty string, which then fails the
  // comparison.
  return n > 1 ? std::string(buffer, buffer + n - 1) : std::string();
}

// Comparing the IIDs as text puts both GUIDs in a readable form in a failure message.
TEST(WebView2Declarations, IidsFollowTheIdl) {
  // iid binds to the header's constant itself, so the text is made from what the launcher actually
  // passes.
  struct Case {
    const char* name;
    const IID& iid;
    const char* idl;
  };
  const Case cases[] = {
      {"ICoreWebView2", IID_ICoreWebView2, "{76ECEACB-0462-4D94-AC83-423A6793775E}"},
      {"ICoreWebView2_2", IID_ICoreWebView2_2, "{9E8F0CF8-E670-4B5E-B2BC-73E061E3184C}"},
      {"ICoreWebView2_3", IID_ICoreWebView2_3, "{A0D6DF20-3B92-416D-AA0C-437A9C727857}"},
      {"ICoreWebView2Controller", IID_ICoreWebView2Controller, "{4D00C0D1-9434-4EB6-8078-8697A560334F}"},
      {"ICoreWebView2Environment", IID_ICoreWebView2Environment, "{B96D755E-0319-4E92-A296-23436F46A1FC}"},
      {"ICoreWebView2Settings", IID_ICoreWebView2Settings, "{E562E4F0-D7FA-43AC-8D71-C05150499F00}"},
      {"ICoreWebView2EnvironmentOptions", IID_ICoreWebView2EnvironmentOptions,
       "{2FDE08A8-1E9A-4766-8C05-95A9CEB9D1C5}"},
      {"ICoreWebView2AcceleratorKeyPressedEventArgs", IID_ICoreWebView2AcceleratorKeyPressedEventArgs,
       "{9F760F8A-FB79-42BE-9990-7B56900FA9C7}"},
      {"ICoreWebView2NavigationStartingEventArgs", IID_ICoreWebView2NavigationStartingEventArgs,
       "{5B495469-E119-438A-9B18-7604F25F2E49}"},
      {"ICoreWebView2NavigationCompletedEventArgs", IID_ICoreWebView2NavigationCompletedEventArgs,
       "{30D68B7D-20D9-4752-A9CA-EC8448FBB5C1}"},
      {"ICoreWebView2NewWindowRequestedEventArgs", IID_ICoreWebView2NewWindowRequestedEventArgs,
       "{34ACB11C-FC37-4418-9132-F9C21D1EAFB9}"},
      {"ICoreWebView2ProcessFailedEventArgs", IID_ICoreWebView2ProcessFailedEventArgs,
       "{8155A9A4-1474-4A86-8CAE-151B0FA6B8CA}"},
      {"ICoreWebView2WebMessageReceivedEventArgs", IID_ICoreWebView2WebMessageReceivedEventArgs,
       "{0F99A40C-E962-4207-9E92-E3D542EFF849}"},
      {"ICoreWebView2WebMessageReceivedEventHandler", IID_ICoreWebView2WebMessageReceivedEventHandler,
       "{57213F19-00E6-49FA-8E07-898EA01ECBD2}"},
      {"ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler",
       IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, "{4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D}"},
      {"ICoreWebView2CreateCoreWebView2ControllerCompletedHandler",
       IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, "{6C4819F3-C9B7-4260-8127-C9F5BDE7F68C}"},
      {"ICoreWebView2ExecuteScriptCompletedHandler", IID_ICoreWebView2ExecuteScriptCompletedHandler,
       "{49511172-CC67-4BCA-9923-137112F4C4CC}"},
      {"ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler",
       IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, "{B99369F3-9B11-47B5-BC6F-8E7895FCEA17}"},
      {"ICoreWebView2NavigationStartingEventHandler", IID_ICoreWebView2NavigationStartingEventHandler,
       "{9ADBE429-F36D-432B-9DDC-F8881FBD76E3}"},
      {"ICoreWebView2NavigationCompletedEventHandler", IID_ICoreWebView2NavigationCompletedEventHandler,
       "{D33A35BF-1C49-4F98-93AB-006E0533FE1C}"},
      {"ICoreWebView2NewWindowRequestedEventHandler", IID_ICoreWebView2NewWindowRequestedEventHandler,
       "{D4C185FE-C81C-4989-97AF-2D3FA7AB5651}"},
      {"ICoreWebView2ProcessFailedEventHandler", IID_ICoreWebView2ProcessFailedEventHandler,
       "{79E0AEA4-990B-42D9-AA1D-0FCC2E5BC7F1}"},
      {"ICoreWebView2AcceleratorKeyPressedEventHandler", IID_ICoreWebView2AcceleratorKeyPressedEventHandler,
       "{B29C7E28-FA79-41A8-8E44-65811C76DCB2}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.iid), c.idl) << c.name;
}

// Whatever crosses the interface by value or through memory must match the SDK's layout and
// numbering, or the engine and the launcher read different things.
TEST(WebView2Declarations, ValuesAndSizes) {
  // The engine writes the token into storage the launcher provides, so a different size would
  // corrupt or truncate it.
  EXPECT_EQ(sizeof(EventRegistrationToken), 8u);
  // 24 bytes in all, with IsMenuKeyDown 12 bytes in; a field added, dropped or resized ahead of it
  // would move that offset.
  EXPECT_EQ(sizeof(COREWEBVIEW2_PHYSICAL_KEY_STATUS), 24u);
  EXPECT_EQ(offsetof(COREWEBVIEW2_PHYSICAL_KEY_STATUS, IsMenuKeyDown), 12u);
  // Enums passed to or read from the engine must be 4 bytes wide.
  EXPECT_EQ(sizeof(COREWEBVIEW2_KEY_EVENT_KIND), 4u);
  EXPECT_EQ(sizeof(COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND), 4u);
  EXPECT_EQ(COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY, 0);
  EXPECT_EQ(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC, 0);
  // The key event kinds must run from 0 to 3 in the IDL's order, since the launcher compares the
  // kind the engine reports against them.
  EXPECT_EQ(COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0);
  EXPECT_EQ(COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 1);
  EXPECT_EQ(COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN, 2);
  EXPECT_EQ(COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP, 3);
  EXPECT_EQ(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, 0);
  EXPECT_EQ(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, 1);
  // This kind is 3, not 2: declaring the kinds in a row without explicit values would give it the
  // wrong number.
  EXPECT_EQ(COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, 3);
}

}  // namespace
