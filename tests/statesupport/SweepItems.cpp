#include "statesupport/SweepItems.h"

#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/CrumbsScanner.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFile>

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
    item.location = paths.value(0);
    item.revealURL = paths.value(0);
    item.action = CleanupAction::trash(parts);
    item.bytes = item.action.partsBytes();
    return item;
}

SwappedCaches scanThenSwapCaches(FixtureHome &home)
{
    home.writeFile(home.homePath(QStringLiteral("Library/Caches/com.baz/blob")), 40'000);
    SwappedCaches swapped;
    swapped.outside = home.writeText(home.rootPath(QStringLiteral("outside/com.baz/precious.txt")), "keep me");
    swapped.found = scanCrumbs(home.environment(), {});
    swapForLink(home, home.homePath(QStringLiteral("Library/Caches")), home.rootPath(QStringLiteral("outside")));
    return swapped;
}

CleanupItem commandItem(const QString &id, const QString &executable, qint64 bytes,
                        const QStringList &arguments)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.bytes = bytes;
    item.action = CleanupAction::command(executable, arguments);
    return item;
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace tidwick::testing
