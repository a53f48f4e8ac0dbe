// Carrying out the page's requests: commands, resources and file imports.
#include "bridge/ActionRequests.h"

#include "bridge/FileImport.h"
#include "bridge/PageCalls.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Ui.h"
#include "readerdata/FileHelpers.h"

using namespace platform;

namespace {

// One file, read-only box hidden, the process's current folder left as it is, the file and its
// folder must exist, a resizable dialog.
constexpr DWORD kImportOptions = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXTENSIONDIFFERENT |
                                 OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;

void OpenResourceFile(TActionHost& host, const std::string& location) {
  const auto path = ResourcePath(location);
  if (path && FileExists(*path))
    host.OpenResource(*path);
  else
    ShowInformation("Resource does not exist.");
}

void RunCommand(TActionHost& host, const std::string& kind, const std::optional<std::string>& param) {
  // A path or address the page gave that did not narrow as it stands names nothing.
  const std::string command = param.value_or(std::string());
  if (kind == "1") {
    if (command == "1")
      PostMessageA(host.Window(), WM_CLOSE, 0, 0);
    else if (command == "2")
      host.OpenCalculator();
    else if (command == "3")
      host.OpenNotepad();
    else if (command == "4")
      host.ShowWhiteBoard();
  } else if (kind == "2") {
    if (param)
      OpenResourceFile(host, host.LocalPath(command));
    else
      ShowInformation("Resource does not exist.");
  } else if (kind == "3") {
    // The page's own address or path, handed to the shell as it stands.
    if (param && UsableAsPath(command)) host.OpenResource(ToBackslashPath(host.LocalPath(command)));
  }
}

// Copies a file the reader picks into the data folder beside the folder the page names, and
// tells the page the stored name. The answer is the copy's own: a failed copy over an earlier
// file of that name is no import.
void ImportFile(TActionHost& host, const std::string& kind, const std::optional<std::string>& folderParam,
                const std::string& tag) {
  bool imported = false;
  std::string name;
  std::u16string chosen;
  const auto folder = folderParam ? ImportTargetFolder(host.LocalPath(*folderParam)) : std::nullopt;
  if (folder && GetOpenFileNameW(host.Window(), AnsiToWide(ImportFilter(kind)), kImportOptions, chosen)) {
    if (const auto stored = StoredFileName(chosen)) {
      name = *stored;
      ForceDirectories(*folder);
      imported = CopyFileW(chosen, AnsiToWide(*folder + name), false) && FileExists(*folder + name);
    }
  }
  host.RunPageStatement(ActionConfirmedStatement(tag, imported, name));
}

}  // namespace

void TakeAction(TActionHost& host, const TPageRequest& request) {
  if (request.actionId == 1)
    RunCommand(host, request.param1, request.param2);
  else if (request.actionId == 2)
    ImportFile(host, request.param1, request.param2, request.param3);
}
