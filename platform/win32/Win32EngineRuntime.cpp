// Finding the WebView2 runtime: the SDK's loader DLL beside the program, else the installed
// runtime named in the registry. Every DLL is loaded by its full path, never through the search
// path, so that no other folder can plant one.
#include "platform/win32/Win32EngineRuntime.h"

#include <windows.h>
#include <objbase.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/WebView.h"
#include "platform/win32/ModuleFunction.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32UiInternal.h"

namespace {

using namespace webview2;

// The runtime the views use; its DLL stays loaded for the life of the process.
struct ChosenRuntime {
  CreateCoreWebView2EnvironmentWithOptionsFn loaderCreate = nullptr;
  CreateWebViewEnvironmentWithOptionsInternalFn internalCreate = nullptr;
};
std::optional<ChosenRuntime>& Chosen() {
  static std::optional<ChosenRuntime> chosen;
  return chosen;
}

// A loaded DLL, freed unless kept.
class Library {
public:
  // Loads by the full path only; dependencies are looked for beside the DLL first.
  explicit Library(const std::wstring& path)
      : module_(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (module_) ::FreeLibrary(module_);
  }
  explicit operator bool() const { return module_ != nullptr; }
  template <typename F>
  F Function(const char* name) const {
    return platform::win32::ModuleFunction<F>(module_, name);
  }
  void Keep() { module_ = nullptr; }

private:
  HMODULE module_;
};

// "C:\..." or "\\server\...": a path that LoadLibrary takes as it is, without searching.
bool IsAbsolute(const std::wstring& path) {
  const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
  const bool unc = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
  return drive || unc;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// --- The loader DLL -------------------------------------------------------------------------------
std::vector<unsigned> ParseVersion(const std::wstring& text);

// At least the runtime with every interface the view asks for.
bool NewEnough(const std::wstring& text) {
  const std::vector<unsigned> version = ParseVersion(text);
  static const std::vector<unsigned> least = ParseVersion(platform::win32::ToW(platform::kLeastEngineVersion));
  return !version.empty() && version >= least;
}

std::optional<platform::EngineRuntime> FromLoaderDll(const std::string& programFolder) {
  std::wstring folder = platform::win32::AnsiToW(programFolder);
  if (!IsAbsolute(folder)) return std::nullopt;
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  const std::wstring path = folder + L"WebView2Loader.dll";
  if (!IsFile(path)) return std::nullopt;
  Library library(path);
  const auto version =
      library.Function<GetAvailableCoreWebView2BrowserVersionStringFn>("GetAvailableCoreWebView2BrowserVersionString");
  const auto create =
      library.Function<CreateCoreWebView2EnvironmentWithOptionsFn>("CreateCoreWebView2EnvironmentWithOptions");
  if (!version || !create) return std::nullopt;
  LPWSTR text = nullptr;
  const HRESULT hr = version(nullptr, &text);
  const std::u16string answer = platform::win32::FromW(text);
  ::CoTaskMemFree(text);
  // A runtime of another channel than stable names it after the number ("90.0.818.0 dev").
  if (FAILED(hr) || !NewEnough(platform::win32::ToW(answer.substr(0, answer.find(u' '))))) return std::nullopt;
  library.Keep();
  Chosen() = ChosenRuntime{create, nullptr};
  return platform::EngineRuntime{platform::EngineLoad::LoaderDll, answer};
}

// --- The installed runtime ------------------------------------------------------------------------
constexpr wchar_t kClientStateKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// The "EBWebView" value of the runtime's client state key under root (the 32-bit view).
std::wstring RuntimeFolder(HKEY root) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, kClientStateKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return {};
  std::wstring value;
  DWORD type = 0;
  DWORD bytes = 0;
  if (::RegQueryValueExW(key, L"EBWebView", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, L"EBWebView", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) ==
        ERROR_SUCCESS)
      value = buffer.data();  // the stored text need not end in a null
  }
  ::RegCloseKey(key);
  if (type == REG_EXPAND_SZ && !value.empty()) {
    const DWORD n = ::ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
    std::vector<wchar_t> expanded(n + 1, L'\0');
    if (n && ::ExpandEnvironmentStringsW(value.c_str(), expanded.data(), n + 1)) value = expanded.data();
  }
  while (!value.empty() && (value.back() == L'\\' || value.back() == L'/')) value.pop_back();
  return value;
}

// "120.0.2210.91": three or four numeric parts; empty otherwise.
std::vector<unsigned> ParseVersion(const std::wstring& text) {
  std::vector<unsigned> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(L'.', start);
    const std::wstring part = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (part.empty() || part.size() > 9 || part.find_first_not_of(L"0123456789") != std::wstring::npos) return {};
    parts.push_back(static_cast<unsigned>(std::stoul(part)));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  if (parts.size() < 3 || parts.size() > 4) return {};
  return parts;
}

std::optional<platform::EngineRuntime> FromInstalledRuntime(HKEY root) {
  const std::wstring folder = RuntimeFolder(root);
  if (!IsAbsolute(folder)) return std::nullopt;
  const std::wstring versionText = folder.substr(folder.find_last_of(L"\\/") + 1);
  if (!NewEnough(versionText)) return std::nullopt;
  const std::wstring path = folder + L"\\EBWebView\\x86\\EmbeddedBrowserWebView.dll";
  if (!IsFile(path)) return std::nullopt;
  Library library(path);
  const auto create =
      library.Function<CreateWebViewEnvironmentWithOptionsInternalFn>("CreateWebViewEnvironmentWithOptionsInternal");
  if (!create) return std::nullopt;
  library.Keep();
  Chosen() = ChosenRuntime{nullptr, create};
  return platform::EngineRuntime{platform::EngineLoad::InstalledRuntime, platform::win32::FromW(versionText)};
}

}  // namespace

namespace platform {

std::optional<EngineRuntime> FindEngineRuntime(const std::string& programFolder) {
  Chosen().reset();
  if (auto found = FromLoaderDll(programFolder)) return found;
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    if (auto found = FromInstalledRuntime(root)) return found;
  return std::nullopt;
}

}  // namespace platform

namespace platform::win32 {

::HRESULT CreateEngineEnvironment(const std::wstring& userDataFolder, ICoreWebView2EnvironmentOptions* options,
                                  ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  const auto& chosen = Chosen();
  if (!chosen) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  const wchar_t* folder = userDataFolder.empty() ? nullptr : userDataFolder.c_str();
  if (chosen->loaderCreate) return chosen->loaderCreate(nullptr, folder, options, handler);
  return chosen->internalCreate(TRUE, kInstalledRuntime, folder, options, handler);
}

}  // namespace platform::win32
