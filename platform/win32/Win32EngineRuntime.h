// The WebView2 runtime that FindEngineRuntime chose, for the views to create their environment.
#pragma once
#include <windows.h>

#include <string>

#include "platform/win32/WebView2Declarations.h"

namespace platform::win32 {

// Starts the creation of an environment through the runtime that FindEngineRuntime found last
// (the loader DLL's CreateCoreWebView2EnvironmentWithOptions or the installed runtime's internal
// export). The handler is called later through the message loop, unless the call fails at once.
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no runtime has been found.
::HRESULT CreateEngineEnvironment(const std::wstring& userDataFolder,
                                  webview2::ICoreWebView2EnvironmentOptions* options,
                                  webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace platform::win32
