#pragma once

#include "model/CleanupItem.h"
#include "support/FixtureHome.h"

#include <QStringList>

namespace tidwick::testing {

// A trash item over real paths, as a scan finding them now would make it:
// each part's size and identity are what lstat reports.
CleanupItem trashItem(const QString &id, const QStringList &paths, Safety safety = Safety::safe);

// Library/Caches/com.baz as the real crumbs scan finds it; then Caches is
// swapped for a link to a folder outside the home that holds a com.baz of
// its own, with `outside` ("keep me") in it.
struct SwappedCaches {
    QList<CleanupItem> found;
    QString outside;
};
SwappedCaches scanThenSwapCaches(FixtureHome &home);

// A command item of a recorded size.
CleanupItem commandItem(const QString &id, const QString &executable, qint64 bytes,
                        const QStringList &arguments = {});

// The text of a file, or "<missing>".
QByteArray fileText(const QString &path);

// Names in a folder, hidden ones too, sorted.
QStringList folderEntries(const QString &folder);

} // namespace tidwick::testing
