/*
 * Sets up removal scenarios: foundNow records each path's identity at call time, swapForLink
 * changes a folder after that, and addRemovalModeRows adds both removal modes as data rows.
 */
#include "support/FoundTargets.h"

#include <QDir>
#include <QTest>

namespace tidwick::testing {

QList<RemovalTarget> foundNow(const QStringList &paths)
{
    QList<RemovalTarget> targets;
    for (const QString &path : paths)
        targets.append({path, identityAt(path)});
    return targets;
}

bool swapForLink(FixtureHome &home, const QString &folder, const QString &target)
{
    // A failed rename returns false before any link is made, so the folder stays where it was.
    if (!QDir().rename(folder, folder + QStringLiteral(".before")))
        return false;
    home.makeSymlink(folder, target);
    return true;
}

void addRemovalModeRows()
{
    QTest::addColumn<bool>("toTrash");
    QTest::newRow("to the Trash") << true;
    QTest::newRow("deleted") << false;
}

} // namespace tidwick::testing
