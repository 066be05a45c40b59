#pragma once

#include "model/CleanupItem.h"
#include "model/HistoryEntry.h"
#include "model/LargeFile.h"
#include "state/HistoryRows.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QStringList>

namespace tidwick {
class AppState;
}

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

// Rows of each road that sweeps items as the screens take them, "sweep"
// (the review), "developer sweep" and "panel sweep" (the tray panel's one
// click), in each mode: columns `road` and `toTrash`.
void addRoadRows();
// Puts `items` where `road` finds them and sweeps them that way; returns
// once the sweep is over.
void sweepOnRoad(AppState &state, const QString &road, const QList<CleanupItem> &items);
// The items `road` lists now.
QList<CleanupItem> itemsOnRoad(const AppState &state, const QString &road);

// Large files over real paths, each with the size and identity lstat reports.
QList<LargeFile> largeFilesAt(const QStringList &paths);

// Every path a road offers: the sweep review's, the developer screen's, the
// large files and the uninstaller's applications with their parts.
QStringList offeredPaths(const AppState &state);

// Puts `entry` back through the state and waits for the answer.
bool putBackAndWait(AppState &state, const HistoryEntry &entry, int timeoutMs = 5000);
// The history row of `entry`, or an empty one.
HistoryRow rowOf(AppState &state, const HistoryEntry &entry);

// A command item of a recorded size.
CleanupItem commandItem(const QString &id, const QString &executable, qint64 bytes,
                        const QStringList &arguments = {});


} // namespace tidwick::testing
