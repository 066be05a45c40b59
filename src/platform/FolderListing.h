#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

enum class HiddenEntries { skip, include };

// The names of a folder's direct entries in the order the file system gives
// them ("." and ".." never). A link to a folder is not listed: the folder is
// opened without following links. Absent when the folder cannot be opened.
std::optional<QStringList> listFolder(const QString &path, HiddenEntries hidden);

// The same, as full paths; an unlistable folder gives none.
QStringList folderEntries(const QString &path, HiddenEntries hidden);

// `folder` joined with a relative path, lexically cleaned.
QString joinPath(const QString &folder, const QString &relative);

} // namespace tidwick
