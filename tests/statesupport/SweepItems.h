#pragma once

#include "model/CleanupItem.h"
#include "support/FixtureHome.h"

#include <QStringList>

namespace tidwick::testing {

// A trash item over real paths; each part's size is what lstat reports.
CleanupItem trashItem(const QString &id, const QStringList &paths, Safety safety = Safety::safe);

// A command item of a recorded size.
CleanupItem commandItem(const QString &id, const QString &executable, qint64 bytes,
                        const QStringList &arguments = {});

// The text of a file, or "<missing>".
QByteArray fileText(const QString &path);

// Names in a folder, hidden ones too, sorted.
QStringList folderEntries(const QString &folder);

} // namespace tidwick::testing
