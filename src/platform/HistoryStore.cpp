#include "platform/HistoryStore.h"

#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tidwick {

namespace {

const QString indexName = QStringLiteral("index.json");
const QByteArray pairsMagic = QByteArrayLiteral("TWPAIRS1");
constexpr qint64 indexSizeCap = 4 * 1024 * 1024;
constexpr qint64 pairsSizeCap = 256 * 1024 * 1024;

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// "<id>.<generation>.pairs": a name of ours, never a path.
std::optional<quint64> pairsGeneration(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.([0-9]{1,18})\\.pairs$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toULongLong();
}

QJsonObject indexEntry(const HistoryEntry &entry, const QString &file)
{
    QJsonObject object{{QStringLiteral("id"), idText(entry.id)},
                       {QStringLiteral("date"), referenceSeconds(entry.date)},
                       {QStringLiteral("summary"), entry.summary},
                       {QStringLiteral("restored"), entry.restored},
                       {QStringLiteral("count"), double(entry.trashed.size())}};
    if (!file.isEmpty())
        object.insert(QStringLiteral("pairs"), file);
    return object;
}

std::optional<TrashMap> readPairs(const QString &path)
{
    // Mapped, not read: ten sweeps of 100,000 files are some 200 MB, and
    // copying them into fresh memory is most of a start's time.
    const auto file = mapOwnFile(path, pairsSizeCap);
    if (!file || !file->bytes.startsWith(pairsMagic))
        return std::nullopt;
    return TrashMap::fromBytes(file->bytes.sliced(pairsMagic.size()), file->keeper);
}

struct LoadedEntry {
    HistoryEntry entry;
    QString file;
};

std::optional<LoadedEntry> readEntry(const QString &folder, const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
    const QJsonValue date = object.value(QStringLiteral("date"));
    const QJsonValue summary = object.value(QStringLiteral("summary"));
    const QJsonValue restored = object.value(QStringLiteral("restored"));
    const QJsonValue count = object.value(QStringLiteral("count"));
    const QJsonValue file = object.value(QStringLiteral("pairs"));
    const std::optional<QDateTime> when = date.isDouble() ? fromReferenceSeconds(date.toDouble()) : std::nullopt;
    if (id.isNull() || !when || !summary.isString() || !restored.isBool() || !count.isDouble()
        || !(file.isUndefined() || (file.isString() && pairsGeneration(file.toString()))))
        return std::nullopt;
    LoadedEntry loaded{{id, *when, summary.toString(), TrashMap(), restored.toBool()}, file.toString()};
    if (file.isString()) {
        auto pairs = readPairs(folder + QLatin1Char('/') + loaded.file);
        if (!pairs)
            return std::nullopt;
        loaded.entry.trashed = std::move(*pairs);
    }
    if (double(loaded.entry.trashed.size()) != count.toDouble())
        return std::nullopt;
    return loaded;
}

// Pairs files nobody refers to, and the leftovers of writes cut short.
void removeStrayFiles(HistoryWriter &writer)
{
    QSet<QString> referenced;
    for (const HistoryWriter::Stored &stored : std::as_const(writer.stored))
        referenced.insert(stored.file);
    const QDir folder(writer.folder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool ours = pairsGeneration(name).has_value();
        const bool unfinished = name.startsWith(QLatin1Char('.'))
                                && (name.startsWith(QLatin1Char('.') + indexName + QLatin1Char('.'))
                                    || pairsGeneration(name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1)));
        if ((ours && !referenced.contains(name)) || unfinished)
            QFile::remove(folder.filePath(name));
    }
}

std::optional<QList<HistoryEntry>> loadInto(HistoryWriter &writer, qsizetype limit)
{
    const QString indexPath = writer.folder() + QLatin1Char('/') + indexName;
    if (!exists(indexPath))
        return std::nullopt;
    QList<HistoryEntry> entries;
    writer.stored.clear();
    const auto bytes = readOwnFile(indexPath, indexSizeCap);
    const QJsonArray array = bytes ? QJsonDocument::fromJson(*bytes).object().value(QStringLiteral("entries")).toArray()
                                   : QJsonArray();
    for (const QJsonValue &value : array) {
        if (entries.size() >= limit)
            break;
        const auto loaded = readEntry(writer.folder(), value);
        if (!loaded) {
            entries.clear();
            writer.stored.clear();
            break;
        }
        entries.append(loaded->entry);
        writer.stored.insert(loaded->entry.id, {loaded->entry.trashed, loaded->file});
        if (const auto generation = pairsGeneration(loaded->file))
            writer.nextGeneration = std::max(writer.nextGeneration, *generation + 1);
    }
    removeStrayFiles(writer);
    return entries;
}

// Writes what changed; false when something could not be written (the
// files then still describe the history before).
bool writeHistory(HistoryWriter &writer, const QList<HistoryEntry> &entries)
{
    QHash<QUuid, HistoryWriter::Stored> next;
    QJsonArray index;
    for (const HistoryEntry &entry : entries) {
        HistoryWriter::Stored stored{entry.trashed, QString()};
        const auto old = writer.stored.constFind(entry.id);
        const bool unchanged = old != writer.stored.constEnd() && !old->file.isEmpty()
                               && (old->pairs.isSharedWith(entry.trashed) || old->pairs == entry.trashed);
        if (unchanged) {
            stored.file = old->file;
        } else if (!entry.trashed.isEmpty()) {
            stored.file = idText(entry.id) + QLatin1Char('.') + QString::number(writer.nextGeneration++)
                          + QStringLiteral(".pairs");
            QByteArray data = pairsMagic;
            data.append(entry.trashed.bytes());
            if (!replaceFile(writer.folder() + QLatin1Char('/') + stored.file, data))
                return false;
        }
        index.append(indexEntry(entry, stored.file));
        next.insert(entry.id, stored);
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("entries"), index}}).toJson(QJsonDocument::Compact);
    if (!replaceFile(writer.folder() + QLatin1Char('/') + indexName, json))
        return false;
    writer.stored = next;
    removeStrayFiles(writer);
    return true;
}

} // namespace

HistoryStore::HistoryStore(QString folder)
    : m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(folder)),
      m_writer(std::make_shared<HistoryWriter>(m_folder))
{
}

HistoryStore::~HistoryStore()
{
    flush();
}

std::optional<QList<HistoryEntry>> HistoryStore::load(qsizetype limit)
{
    if (m_folder.isEmpty())
        return std::nullopt;
    std::optional<QList<HistoryEntry>> entries;
    m_writer->runAndWait([&] { entries = loadInto(*m_writer, limit); });
    return entries;
}

void HistoryStore::save(const QList<HistoryEntry> &entries, std::function<void()> written)
{
    if (m_folder.isEmpty())
        return;
    if (!m_writer->queueSave(entries, std::move(written)))
        return;  // the save already queued will write these
    m_writer->post([writer = m_writer.get()] {
        HistoryWriter::PendingSave save = writer->takeSave();
        if (!writeHistory(*writer, save.entries))
            return;
        for (const auto &written : std::as_const(save.written))
            written();
    });
}

void HistoryStore::flush()
{
    m_writer->runAndWait([] {});
}

QString defaultHistoryFolder(const QString &bundleID)
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/Tidwick/") + bundleID + QStringLiteral(".history"));
}

} // namespace tidwick
