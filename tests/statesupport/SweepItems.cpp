/*
 * Helpers for sweep tests: they build findings and large-file entries whose sizes and identities
 * come from real files in the fixture, list every path the state offers, drive a put-back or a
 * sweep until it ends, and set up a scan whose cache folder is then swapped for a link.
 * addRoadRows and sweepOnRoad together run one data-driven test over three sweep roads, each with
 * Trash and with delete, and itemsOnRoad reads back the list that road works on.
 */
#include "statesupport/SweepItems.h"

#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/CrumbsScanner.h"
#include "state/AppState.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace tidwick::testing {

CleanupItem trashItem(const QString &id, const QStringList &paths, Safety safety)
{
    QList<CleanupPart> parts;
    for (const QString &path : paths)
        parts.append({path, FixtureHome::allocated(path), identityAt(path)});
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.safety = safety;
    // With no paths, location and revealURL are empty and the item has no parts.
    item.location = paths.value(0);
    item.revealURL = paths.value(0);
    item.action = CleanupAction::trash(parts);
    item.bytes = item.action.partsBytes();
    return item;
}

QList<LargeFile> largeFilesAt(const QStringList &paths)
{
    QList<LargeFile> files;
    for (const QString &path : paths) {
        LargeFile file;
        file.url = path;
        file.bytes = FixtureHome::allocated(path);
        file.identity = identityAt(path);
        files.append(file);
    }
    return files;
}

QStringList offeredPaths(const AppState &state)
{
    QStringList paths;
    // Duplicates are kept: a path offered by two lists appears twice.
    for (const CleanupItem &item : state.allSweepItems() + state.allDevItems())
        for (const CleanupPart &part : item.action.parts)
            paths.append(part.url);
    for (const LargeFile &file : state.files())
        paths.append(file.url);
    for (const InstalledApp &app : state.apps()) {
        paths.append(app.url);
        for (const AppPart &part : app.parts)
            paths.append(part.url);
    }
    return paths;
}

bool putBackAndWait(AppState &state, const HistoryEntry &entry, int timeoutMs)
{
    // The answer may come before the call returns, when the work was quick.
    QSignalSpy done(&state, &AppState::putBackFinished);
    state.putBack(entryIdText(entry.id));
    // True as soon as any putBackFinished arrives; false once the timeout passes without one.
    return QTest::qWaitFor([&] { return !done.isEmpty(); }, timeoutMs);
}

HistoryRow rowOf(AppState &state, const HistoryEntry &entry)
{
    for (const HistoryRow &row : state.historyRows())
        if (row.id == entryIdText(entry.id))
            return row;
    // With no matching row the answer is a default-constructed HistoryRow.
    return {};
}

SwappedCaches scanThenSwapCaches(FixtureHome &home)
{
    home.writeFile(home.homePath(QStringLiteral("Library/Caches/com.baz/blob")), 40'000);
    SwappedCaches swapped;
    swapped.outside = home.writeText(home.rootPath(QStringLiteral("outside/com.baz/precious.txt")), "keep me");
    // The findings are taken before swapForLink replaces Caches, so a test can act on them against
    // whatever sits at that path afterwards; `outside` holds a "com.baz" folder of the same name
    // as the scanned one.
    swapped.found = scanCrumbs(home.environment(), {});
    swapForLink(home, home.homePath(QStringLiteral("Library/Caches")), home.rootPath(QStringLiteral("outside")));
    return swapped;
}

void addRoadRows()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("toTrash");
    // Six rows, from "sweep, Trash" to "panel sweep, delete".
    for (const bool toTrash : {true, false}) {
        const char *mode = toTrash ? "Trash" : "delete";
        for (const char *road : {"sweep", "developer sweep", "panel sweep"})
            QTest::addRow("%s, %s", road, mode) << QString::fromLatin1(road) << toTrash;
    }
}

void sweepOnRoad(AppState &state, const QString &road, const QList<CleanupItem> &items)
{
    if (road == QLatin1String("panel sweep")) {
        state.setCrumbItems(items);
        // The panel road sweeps whatever crumb items are set, then waits until the menu bar leaves
        // its sweeping phase.
        state.menuBarSweep();
        QTRY_VERIFY(state.menuBarPhase() != MenuBarPhase::sweeping);
    } else if (road == QLatin1String("developer sweep")) {
        // The items go into one developer section so the sweep can find them there.
        state.setDevSections(QList<DevSection>{{"dev", "Dev", "hammer", "", items}});
        state.sweepSelected(items, QStringLiteral("Developer sweep"));
        QTRY_VERIFY(!state.isSweeping());
    } else {
        state.setCrumbItems(items);
        state.sweepSelected(items, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
    }
}

QList<CleanupItem> itemsOnRoad(const AppState &state, const QString &road)
{
    // The panel and plain roads both read the crumb items.
    return road == QLatin1String("developer sweep") ? state.allDevItems() : state.crumbItems();
}

CleanupItem commandItem(const QString &id, const QString &executable, qint64 bytes,
                        const QStringList &arguments)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.bytes = bytes;
    // Safety keeps its default, and a command action has no parts.
    item.action = CleanupAction::command(executable, arguments);
    return item;
}

} // namespace tidwick::testing
