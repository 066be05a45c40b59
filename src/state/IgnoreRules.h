#pragma once

#include <QStringList>

namespace tidwick {

// A folder the picker handed over, as a path: a file URL or a path,
// standardized; empty when it names no absolute local path.
QString pickedFolderPath(const QString &urlOrPath);

// The ignore list after adding the picked folders in order: a folder already
// covered by an entry changes nothing; one that covers entries replaces them.
QStringList withAddedFolders(const QStringList &current, const QStringList &picked);

} // namespace tidwick
