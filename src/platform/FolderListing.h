#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

enum class HiddenEntries { skip, include };

// How the listed folder itself is reached. A place named by path
// (~/Library/Caches, ~/Applications, DerivedData) is the user's own
// arrangement: it is looked up as a path, so a link to it, or among the
// folders above it, is followed. A folder found inside a listing is never
// reached through a link.
enum class FolderReach { namedPlace, foundEntry };

// The names of a folder's direct entries in the order the file system gives
// them ("." and ".." never). Names that do not survive decoding unchanged
// are left out: as strings they would name other files (see
// isFaithfulName). Entries are never followed. Absent when the folder
// cannot be opened.
std::optional<QStringList> listFolder(const QString &path, HiddenEntries hidden,
                                      FolderReach reach = FolderReach::namedPlace);

// The same, as full paths; an unlistable folder gives none.
QStringList folderEntries(const QString &path, HiddenEntries hidden, FolderReach reach = FolderReach::namedPlace);

// `folder` joined with a relative path, lexically cleaned.
QString joinPath(const QString &folder, const QString &relative);

} // namespace tidwick
