// The Unicode file-open dialog (GetOpenFileNameW) of the user-interface framework.
#pragma once
#include <string>

#include "platform/Types.h"
#include "platform/Windows.h"

namespace platform {

// Options of the dialog (the OFN_ flags).
#ifndef OFN_HIDEREADONLY
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
#endif
#ifndef OFN_NOCHANGEDIR
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
#endif
#ifndef OFN_EXTENSIONDIFFERENT
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
#endif
#ifndef OFN_PATHMUSTEXIST
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
#endif
#ifndef OFN_FILEMUSTEXIST
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
#endif
#ifndef OFN_EXPLORER
constexpr DWORD OFN_EXPLORER = 0x00080000;
#endif
#ifndef OFN_ENABLESIZING
constexpr DWORD OFN_ENABLESIZING = 0x00800000;
#endif

// Runs the Explorer-style open dialog modally, owned by owner, for one file. filter holds
// description and pattern pairs separated by "|" as the framework's dialogs take them; flags are
// the dialog's options (OFN_EXPLORER is always added). No title, initial folder, initial name or
// default extension. True with the chosen file's full path; false when cancelled or failed.
bool GetOpenFileNameW(HWND owner, const std::u16string& filter, DWORD flags,
                      std::u16string& fileName);

}  // namespace platform
