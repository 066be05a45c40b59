/*
 * Writes a fixed sample history into a folder through HistoryStore and returns its index as
 * compact JSON. After the save, every pairs file gets one constant access and modification time,
 * and the index's "modified" fields are rewritten to name that time, so the same history written
 * again gives the same index bytes. The store lives in an inner block, so it is gone before the
 * files it wrote are retimed. emptyScratchFolder hands out named, freshly emptied folders under
 * one process-wide temporary directory, which sits in /dev/shm when that folder exists.
 */
#include "HistorySample.h"

#include "platform/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidwick::fuzzing {

namespace {

// One seconds-and-nanoseconds pair, used as both the access and the modification time; as index
// text it becomes 1767225600 * 1000000000 + 123456789 = 1767225600123456789, which fits in qint64.
constexpr struct timespec pinned = {1'767'225'600, 123'456'789};

// Twelve entries, each an hour older than the one before. Ids differ only in their first field.
// Pair counts are i % 4, except entry 5, which gets 40, so the counts run
// 0,1,2,3,0,40,2,3,0,1,2,3. Entry 3 maps each of its paths to an empty trash path, and only entry
// 6 is restored.
QList<HistoryEntry> sampleEntries()
{
    const QDateTime newest = QDateTime::fromMSecsSinceEpoch(1'767'225'600'250, Qt::UTC);
    QList<HistoryEntry> entries;
    for (int i = 0; i < 12; ++i) {
        HistoryEntry entry;
        entry.id = QUuid(0x6f1e2d30u + uint(i), 0x4b5a, 0x4987, 0x8c, 0x6d, 0x5e, 0x4f, 0x3a, 0x2b, 0x1c, 0x0d);
        entry.date = newest.addSecs(-3600 * i);
        entry.summary = QStringLiteral("%1 items \u00b7 %2 MB").arg(i % 4).arg(i * 3);
        const int pairs = i == 5 ? 40 : i % 4;
        for (int j = 0; j < pairs; ++j)
            entry.trashed.insert(QStringLiteral("/home/ann/.cache/app%1/f\u00e9%2.log").arg(i).arg(j),
                                 i == 3 ? QString()
                                        : QStringLiteral("/home/ann/.local/share/Trash/files/f\u00e9%2.%1.log")
                                              .arg(i)
                                              .arg(j));
        entry.restored = i == 6;
        entries.append(entry);
    }
    return entries;
}

} // namespace

QByteArray writeSampleHistory(const QString &folder)
{
    {
        HistoryStore store(folder);
        store.save(sampleEntries());
    }
    const struct timespec times[2] = {pinned, pinned};
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.pairs")}, QDir::Files))
        ::utimensat(AT_FDCWD, QFile::encodeName(folder + QLatin1Char('/') + name).constData(), times, 0);
    QFile index(folder + QStringLiteral("/index.json"));
    // An empty result means failure; writeStoreSeeds checks for it.
    if (!index.open(QIODevice::ReadWrite))
        return {};
    QJsonObject root = QJsonDocument::fromJson(index.readAll()).object();
    QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        // Only entries that already carry "modified" are rewritten; all others are put back as
        // they were.
        if (entry.contains(QStringLiteral("modified")))
            entry.insert(QStringLiteral("modified"),
                         QString::number(qint64(pinned.tv_sec) * 1'000'000'000 + pinned.tv_nsec));
        entries.replace(i, entry);
    }
    root.insert(QStringLiteral("entries"), entries);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Truncating before the write means no bytes of the older, longer text are left after the
    // compact one.
    index.resize(0);
    index.seek(0);
    index.write(bytes);
    return bytes;
}

QString emptyScratchFolder(const QString &name)
{
    static const QTemporaryDir root(
        (QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/tidwick-fuzz-XXXXXX"));
    const QString folder = root.path() + QLatin1Char('/') + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

} // namespace tidwick::fuzzing
