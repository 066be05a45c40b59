// Writes seed corpora for the fuzz targets:
//   tidwick-fuzz-seeds DIR
// DIR/propertylist, DIR/diskusage and DIR/history then hold documents like
// the ones the tests use, written by our own encoders; DIR/historyindex
// and DIR/historypairs the history store's index and pairs files, as its
// own writer writes them.
#include "HistorySample.h"
#include "model/DiskUsage.h"
#include "model/HistoryEntry.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

using namespace tidwick;

namespace {

// Fails when the file cannot be opened or the write comes up short; WriteOnly truncates any
// earlier seed of that name.
bool writeSeed(const QString &folder, const QString &name, const QByteArray &content)
{
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Each named tree is written twice by main, for example app.xml and app.bin, so both readers get
// the same values.
QList<std::pair<QString, QVariant>> propertyLists()
{
    const QDateTime backup(QDate(2025, 11, 2), QTime(9, 41), Qt::UTC);
    const QVariantMap app{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.Editor")},
                          {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.1")},
                          {QStringLiteral("CFBundleVersion"), QStringLiteral("2401")}};
    const QVariantMap device{{QStringLiteral("Device Name"), QStringLiteral("Ann\u2019s iPhone")},
                             {QStringLiteral("Product Name"), QStringLiteral("iPhone 15")},
                             {QStringLiteral("Last Backup Date"), backup}};
    const QVariantMap volume{{QStringLiteral("Roles"), QVariantList{QStringLiteral("System")}},
                             {QStringLiteral("CapacityInUse"), qint64(11'000'000'000)}};
    const QVariantMap disks{{QStringLiteral("Containers"),
                             QVariantList{QVariantMap{{QStringLiteral("ContainerReference"), QStringLiteral("disk3")},
                                                      {QStringLiteral("Volumes"), QVariantList{volume}}}}}};
    // One value of each kind the writers handle: bool, real, negative integer, bytes that include
    // 0xff, a date, and nested empty list, map and string.
    const QVariantMap kinds{{QStringLiteral("flag"), true},
                            {QStringLiteral("ratio"), 0.25},
                            {QStringLiteral("count"), -3},
                            {QStringLiteral("blob"), QByteArray("\x01\x02\xff", 3)},
                            {QStringLiteral("later"), QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)},
                            {QStringLiteral("nested"), QVariantList{QVariantList{QVariantMap{}}, QString()}}};
    return {{QStringLiteral("app"), app}, {QStringLiteral("backup"), device},
            {QStringLiteral("diskutil"), disks}, {QStringLiteral("kinds"), kinds}};
}

// A complete measurement with two measured categories and one skipped; main derives the partial
// variant from it.
DiskUsage sampleUsage()
{
    DiskUsage usage;
    usage.volumeName = QStringLiteral("Work/Disk \"A\"");
    usage.totalBytes = 500'000'000'000;
    usage.freeBytes = 100'000'000'000;
    usage.purgeableBytes = 20'000'000;
    usage.systemBytes = 30'000'000'000;
    usage.measured = {{DiskCategory::apps, 100'000'000}, {DiskCategory::developer, 10'000}};
    usage.skipped = {DiskCategory::media};
    usage.isComplete = true;
    return usage;
}

// Two entries: one with a single pair, and a copy that shares its date and summary but has its own
// id, no pairs and is restored.
QList<HistoryEntry> sampleHistory()
{
    HistoryEntry moved;
    moved.id = QUuid::fromString(QStringLiteral("6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D"));
    // The milliseconds end in 500, so the date carries a fractional second through encoding.
    moved.date = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 755'000'000'500, Qt::UTC);
    moved.summary = QStringLiteral("3 items \u00b7 1.2 GB");
    moved.trashed.insert(QStringLiteral("/Users/ann/Library/Caches/x"), QStringLiteral("/Users/ann/.Trash/x"));
    HistoryEntry deleted = moved;
    deleted.id = QUuid::fromString(QStringLiteral("0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"));
    deleted.trashed.clear();
    deleted.restored = true;
    return {moved, deleted};
}

// The sample history's index, whole and cut to its first entries, and
// each of its pairs files.
bool writeStoreSeeds(const QString &root)
{
    const QString indexes = root + QStringLiteral("/historyindex");
    const QString pairs = root + QStringLiteral("/historypairs");
    // Freshly emptied on each call, so no pairs files from an earlier run reach the seeds.
    const QString store = fuzzing::emptyScratchFolder(QStringLiteral("seeds"));
    const QByteArray index = fuzzing::writeSampleHistory(store);
    // three.json is the index with only its first three entries, or all of them when there are
    // fewer; any other root keys stay as they were.
    QJsonObject cut = QJsonDocument::fromJson(index).object();
    const QJsonArray all = cut.value(QStringLiteral("entries")).toArray();
    QJsonArray first;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, all.size()); ++i)
        first.append(all.at(i));
    cut.insert(QStringLiteral("entries"), first);
    // An empty index means writeSampleHistory could not open it, and then no seed is written.
    // Because the chain stops at its first failure, later writes are skipped.
    bool ok = !index.isEmpty() && QDir().mkpath(indexes) && QDir().mkpath(pairs)
              && writeSeed(indexes, QStringLiteral("twelve.json"), index)
              && writeSeed(indexes, QStringLiteral("three.json"), QJsonDocument(cut).toJson(QJsonDocument::Compact));
    // Each pairs file is copied under its own name, so the index seeds still name them.
    for (const QString &name : QDir(store).entryList({QStringLiteral("*.pairs")}, QDir::Files)) {
        QFile file(store + QLatin1Char('/') + name);
        // Once ok is false, no further file is opened or written.
        ok = ok && file.open(QIODevice::ReadOnly) && writeSeed(pairs, name, file.readAll());
    }
    return ok;
}

} // namespace

// Exits with 2 on bad arguments, 1 when any seed cannot be written, and 0 otherwise.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tidwick-fuzz-seeds DIR\n");
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]);
    const QString plists = root + QStringLiteral("/propertylist");
    const QString usages = root + QStringLiteral("/diskusage");
    const QString histories = root + QStringLiteral("/history");
    // Every later write is joined to ok by &&, so the first failure skips the rest, and the
    // message names only the root.
    bool ok = QDir().mkpath(plists) && QDir().mkpath(usages) && QDir().mkpath(histories);
    for (const auto &[name, value] : propertyLists()) {
        ok = ok && writeSeed(plists, name + QStringLiteral(".xml"), toXmlPropertyList(value))
             && writeSeed(plists, name + QStringLiteral(".bin"), toBinaryPropertyList(value));
    }
    // Drops the system bytes and all measured categories, so the decoder gets a seed with that
    // optional field absent and an empty map.
    DiskUsage partial = sampleUsage();
    partial.systemBytes.reset();
    partial.measured.clear();
    // encodeHistory({}) gives the seed for a history with no entries.
    ok = ok && writeSeed(usages, QStringLiteral("complete.json"), encodeDiskUsage(sampleUsage()))
         && writeSeed(usages, QStringLiteral("no-system.json"), encodeDiskUsage(partial))
         && writeSeed(histories, QStringLiteral("two.json"), encodeHistory(sampleHistory()))
         && writeSeed(histories, QStringLiteral("empty.json"), encodeHistory({}));
    ok = ok && writeStoreSeeds(root);
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
