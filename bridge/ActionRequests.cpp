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
  const std::string path = AfterFilePrefix(ToBackslashPath(location));
  if (FileExists(path))
    host.OpenResource(path);
  else
    ShowInformation("Resource does not exist.");
}

void RunCommand(TActionHost& host, const std::string& kind, const std::string& command) {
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
    OpenResourceFile(host, host.LocalPath(command));
  } else if (kind == "3") {
    // The page's own address or path, handed to the shell as it stands.
    host.OpenResource(ToBackslashPath(host.LocalPath(command)));
  }
}

// Copies a file the reader picks into the data folder beside the folder the page names, and
// tells the page the stored name.
void ImportFile(TActionHost& host, const std::string& kind, const std::string& folderParam,
                const std::string& tag) {
  bool imported = false;
  std::string name;
  std::u16string chosen;
  if (GetOpenFileNameW(host.Window(), AnsiToWide(ImportFilter(kind)), kImportOptions, chosen)) {
    std::string folder =
        AfterFilePrefix(IncludeTrailingBackslash(ToBackslashPath(host.LocalPath(folderParam))));
    // The ".." stays in the path; the file system resolves it.
    folder = IncludeTrailingBackslash(ToBackslashPath(folder + "../" + "resources\\_mydata_"));
    ForceDirectories(folder);
    name = WideToAnsi(SafeFileName(chosen));
    CopyFileW(chosen, AnsiToWide(folder + name), false);
    imported = FileExists(folder + name);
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
