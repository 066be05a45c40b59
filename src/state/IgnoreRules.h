#pragma once

#include "model/IgnoreList.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace tidwick {

// A folder the picker handed over, as a path: a file URL or a path,
// standardized; empty when it names no absolute local path.
QString pickedFolderPath(const QString &urlOrPath);

// The ignore list after adding the picked folders in order: a folder already
// covered by an entry changes nothing; one that covers entries replaces them.
QStringList withAddedFolders(const QStringList &current, const QStringList &picked);

// What the file system says of each entry's folder (as `home` places it),
// by entry, for those that answered. Reads the disk, waiting on a file
// system that doesn't answer no longer than a lookup's grace: off the main
// thread.
QHash<QString, IgnoredPlace> ignoredPlaces(const QStringList &entries, const QString &home);

// The entries whose folder (as `home` places it) has nothing at its path,
// links followed, as the file manager tests it; one that can't be told
// (a file system that doesn't answer) counts as there. Off the main thread.
QSet<QString> missingIgnoredFolders(const QStringList &entries, const QString &home);

} // namespace tidwick
