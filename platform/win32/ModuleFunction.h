// A function of a loaded module, looked up at run time (for functions that older systems lack).
#pragma once
#include <windows.h>

namespace platform::win32 {

// Null when the module is null or lacks the export.
template <typename F>
F ModuleFunction(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace platform::win32
