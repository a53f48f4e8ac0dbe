// A pre-order walk over the folders below a folder that can stop early.
#pragma once
#include <functional>
#include <string>

namespace readerdata {

// Gets each folder's full path (as ListFolders would list it) and its bare name; returns false
// to stop the walk.
using FolderVisitor = std::function<bool(const std::string& path, const std::string& name)>;

// Visits the folders below the folder at every depth, in the order of a recursive ListFolders,
// without keeping a list. False when the visitor stopped the walk.
bool WalkFolders(const std::string& folder, const FolderVisitor& visit);

}  // namespace readerdata
