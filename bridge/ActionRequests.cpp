// The page's requests: polled by the window's timer, cleared in the page, then carried out.
#include "app/Launcher.h"
#include "bridge/FileImport.h"
#include "bridge/PageCalls.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "readerdata/FileHelpers.h"

using namespace platform;

namespace {

// One file, read-only box hidden, the process's current folder left as it is, the file and its
// folder must exist, a resizable dialog.
constexpr DWORD kImportOptions = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXTENSIONDIFFERENT |
                                 OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;

}  // namespace

// The timer is off while a request is carried out, so that a dialog or message box never lets
// a second request start. A tick that raises leaves it off: the error box it shows would
// otherwise be followed by another one every tick.
void TfmLauncher::tmCheckAppIdTimer() {
  try {
    const std::int32_t actionId = GetActionId();
    if (actionId < 1) return;
    tmCheckAppId.SetEnabled(false);
    const std::string param1 = GetActionParam1();
    const std::string param2 = GetActionParam2();
    const std::string param3 = GetActionParam3();
    const std::string param4 = GetActionParam4();
    RunPageScript(RequireTakeActionStatement());
    TakeAction(actionId, param1, param2, param3, param4);
    tmCheckAppId.SetEnabled(true);
  } catch (...) {
    tmCheckAppId.SetEnabled(false);
    throw;
  }
}

void TfmLauncher::TakeAction(std::int32_t actionId, const std::string& param1,
                             const std::string& param2, const std::string& param3,
                             const std::string&) {
  if (actionId == 1)
    RunCommand(param1, param2);
  else if (actionId == 2)
    ImportFile(param1, param2, param3);
}

void TfmLauncher::RunCommand(const std::string& kind, const std::string& command) {
  if (kind == "1") {
    if (command == "1")
      PostMessageA(Handle(), WM_CLOSE, 0, 0);
    else if (command == "2")
      OpenCalculator();
    else if (command == "3")
      OpenNotepad();
    else if (command == "4")
      ShowWhiteBoard();
  } else if (kind == "2") {
    OpenResourceFile(command);
  } else if (kind == "3") {
    // The page's own address or path, handed to the shell as it stands.
    if (UsableAsPath(command)) OpenResource(ToBackslashPath(command));
  }
}

void TfmLauncher::OpenResourceFile(const std::string& location) {
  const auto path = ResourcePath(location);
  if (path && FileExists(*path))
    OpenResource(*path);
  else
    ShowInformation("Resource does not exist.");
}

// Copies a file the reader picks into the data folder beside the folder the page names, and
// tells the page the stored name. The answer is the copy's own: a failed copy over an earlier
// file of that name is no import.
void TfmLauncher::ImportFile(const std::string& kind, const std::string& folderParam,
                             const std::string& tag) {
  bool imported = false;
  std::string name;
  std::u16string chosen;
  const auto folder = ImportTargetFolder(folderParam);
  if (folder && GetOpenFileNameW(Handle(), AnsiToWide(ImportFilter(kind)), kImportOptions, chosen)) {
    if (const auto stored = StoredFileName(chosen)) {
      name = *stored;
      ForceDirectories(*folder);
      imported = CopyFileW(chosen, AnsiToWide(*folder + name), false) && FileExists(*folder + name);
    }
  }
  RunPageScript(ActionConfirmedStatement(tag, imported, name));
}
