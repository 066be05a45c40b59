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
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

const QString indexName = QStringLiteral("index.json");
const QString asideSuffix = QStringLiteral(".damaged");
const QByteArray pairsMagic = QByteArrayLiteral("TWPAIRS1");
constexpr qint64 indexSizeCap = 4 * 1024 * 1024;
constexpr int lockAttempts = 2000;  // of 10 ms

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

// The store's folder, locked against other processes' saves while this lives.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
    {
        if (!makeFolders(folder))
            return;
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Another process's save takes a moment; one that holds the lock
        // for longer than this is stuck, and our save fails instead.
        for (int attempt = 0; m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
            if (errno != EWOULDBLOCK || attempt >= lockAttempts) {
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            ::usleep(10'000);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Set aside under a name the store never reads nor tidies away.
void setAside(const QString &folder, const QString &name)
{
    const QByteArray from = QFile::encodeName(folder + QLatin1Char('/') + name);
    const QByteArray to = QFile::encodeName(folder + QLatin1Char('/') + name + asideSuffix);
    ::rename(from.constData(), to.constData());
}

QStringList folderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// One entry of the index as the files hold it.
struct IndexEntry {
    QUuid id;
    QDateTime date;
    QString file;  // empty when the entry moved nothing
    QJsonObject object;
};

// Reads none of the entry's pairs: what the index says of them is known before.
QJsonObject indexObject(const HistoryWriter::Stored &stored)
{
    const HistoryEntry &entry = stored.entry;
    QJsonObject object{{QStringLiteral("id"), idText(entry.id)},
                       {QStringLiteral("date"), referenceSeconds(entry.date)},
                       {QStringLiteral("summary"), entry.summary},
                       {QStringLiteral("restored"), entry.restored},
                       {QStringLiteral("count"), double(entry.trashed.count())}};
    if (!stored.file.isEmpty()) {
        object.insert(QStringLiteral("pairs"), stored.file);
        object.insert(QStringLiteral("bytes"), double(stored.bytes));
        if (!stored.modified.isEmpty())
            object.insert(QStringLiteral("modified"), stored.modified);
        if (!entry.trashed.hasTrashPaths())
            object.insert(QStringLiteral("cleared"), true);
    }
    return object;
}

QString modifiedText(const struct stat &st)
{
    return QString::number(qint64(st.st_mtim.tv_sec) * 1'000'000'000 + qint64(st.st_mtim.tv_nsec));
}

std::optional<IndexEntry> indexEntry(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
    const QJsonValue date = object.value(QStringLiteral("date"));
    const QJsonValue file = object.value(QStringLiteral("pairs"));
    const std::optional<QDateTime> when = date.isDouble() ? fromReferenceSeconds(date.toDouble()) : std::nullopt;
    if (id.isNull() || !when || !(file.isUndefined() || (file.isString() && pairsGeneration(file.toString()))))
        return std::nullopt;
    return IndexEntry{id, *when, file.toString(), object};
}

// The index's entries in their order; none when it does not read at all.
std::optional<QList<QJsonValue>> readIndex(const QString &folder)
{
    const auto bytes = readOwnFile(folder + QLatin1Char('/') + indexName, indexSizeCap);
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
    const QJsonValue entries = document.object().value(QStringLiteral("entries"));
    if (!entries.isArray())
        return std::nullopt;
    const QJsonArray array = entries.toArray();
    return QList<QJsonValue>(array.begin(), array.end());
}

// What a pairs file was when the index was read: read later, it must be
// the very same file, else it reads as damaged.
struct PairsIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 bytes = 0;
    QString modified;

    bool matches(const struct stat &st) const
    {
        return S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode && qint64(st.st_size) == bytes
               && modifiedText(st) == modified;
    }
};

bool startsWithMagic(int fd)
{
    QByteArray head(pairsMagic.size(), Qt::Uninitialized);
    return ::pread(fd, head.data(), size_t(head.size()), 0) == head.size() && head == pairsMagic;
}

// The file as the index describes it (its size, and its modification time
// where the index gives one), looked at without reading its pairs.
std::optional<PairsIdentity> pairsIdentity(const QString &path, qint64 cap, const QJsonObject &index)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= cap && startsWithMagic(fd);
    ::close(fd);
    const QJsonValue bytes = index.value(QStringLiteral("bytes"));
    const QJsonValue modified = index.value(QStringLiteral("modified"));
    if (!plain || (!bytes.isUndefined() && double(st.st_size) != bytes.toDouble(-1))
        || (!modified.isUndefined() && modified.toString() != modifiedText(st)))
        return std::nullopt;
    return PairsIdentity{st.st_dev, st.st_ino, qint64(st.st_size), modifiedText(st)};
}

// The pairs, read when first asked for; a file that is no longer the one
// the index described is set aside, and the entry reads as damaged.
TrashMap deferredPairs(const QString &folder, const QString &file, const PairsIdentity &identity, qint64 cap,
                       qsizetype count, bool hasTrashPaths)
{
    return TrashMap::deferred(count, hasTrashPaths, [folder, file, identity, cap, count]() -> std::optional<TrashMap> {
        const QString path = folder + QLatin1Char('/') + file;
        // Copied into memory of our own: a file mapped instead would take the
        // process down if another program cut it short while we held it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        struct stat st;
        std::optional<OwnedBytes> bytes;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && identity.matches(st))
            bytes = readOpenFileShared(fd, cap);
        if (fd >= 0)
            ::close(fd);
        std::optional<TrashMap> pairs;
        if (bytes && bytes->bytes.startsWith(pairsMagic))
            pairs = TrashMap::fromBytes(bytes->bytes.sliced(pairsMagic.size()), bytes->keeper);
        if (pairs && pairs->size() != count)
            pairs.reset();
        // Not under the folder's lock: this may run inside a save that holds it.
        if (!pairs && fd >= 0)
            setAside(folder, file);
        return pairs;
    });
}

std::optional<HistoryWriter::Stored> readEntry(const QString &folder, const IndexEntry &index, qint64 cap)
{
    const QJsonValue summary = index.object.value(QStringLiteral("summary"));
    const QJsonValue restored = index.object.value(QStringLiteral("restored"));
    const QJsonValue count = index.object.value(QStringLiteral("count"));
    if (!summary.isString() || !restored.isBool() || !count.isDouble())
        return std::nullopt;
    HistoryWriter::Stored stored{{index.id, index.date, summary.toString(), TrashMap(), restored.toBool()},
                                 index.file, 0, QString()};
    if (index.file.isEmpty())
        return count.toDouble() == 0 ? std::optional(stored) : std::nullopt;
    const auto identity = pairsIdentity(folder + QLatin1Char('/') + index.file, cap, index.object);
    // Each pair takes at least two lengths' bytes: a count past that is no count of this file.
    const double pairs = count.toDouble();
    if (!identity || !(pairs >= 1 && pairs <= double(identity->bytes)) || pairs != std::floor(pairs))
        return std::nullopt;
    stored.bytes = identity->bytes;
    stored.modified = index.object.value(QStringLiteral("modified")).toString();
    stored.entry.trashed = deferredPairs(folder, index.file, *identity, cap, qsizetype(pairs),
                                         !index.object.value(QStringLiteral("cleared")).toBool());
    return stored;
}

// Pairs files no index entry names, and the leftovers of writes cut short;
// only ever under the folder's lock, so no other save is half done.
void removeStrayFiles(const QString &folder, const QSet<QString> &named)
{
    for (const QString &name : folderFiles(folder)) {
        const bool ours = pairsGeneration(name).has_value();
        const bool unfinished = name.startsWith(QLatin1Char('.'))
                                && (name.startsWith(QLatin1Char('.') + indexName + QLatin1Char('.'))
                                    || pairsGeneration(name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1)));
        if ((ours && !named.contains(name)) || unfinished)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

// A damaged index: it and every pairs file go aside, nothing is deleted.
void setIndexAside(const QString &folder)
{
    setAside(folder, indexName);
    for (const QString &name : folderFiles(folder))
        if (pairsGeneration(name))
            setAside(folder, name);
}

std::optional<QList<HistoryEntry>> loadInto(HistoryWriter &writer, qsizetype limit)
{
    const QString &folder = writer.folder();
    if (folder.isEmpty() || !exists(folder + QLatin1Char('/') + indexName))
        return std::nullopt;
    const FolderLock lock(folder);
    writer.stored.clear();
    writer.limit = limit;
    const auto values = readIndex(folder);
    if (!values) {
        // A file that does not read goes aside; anything else standing
        // there is left for the user, and saves fail until it is gone.
        if (lock.held() && isRegularFile(folder + QLatin1Char('/') + indexName))
            setIndexAside(folder);
        return QList<HistoryEntry>();
    }
    QList<HistoryEntry> entries;
    QSet<QString> named;
    for (const QJsonValue &value : *values) {
        if (entries.size() >= limit)
            break;
        const auto index = indexEntry(value);
        if (index)
            writer.seen.insert(index->id);  // so the next save leaves a damaged one out
        const auto stored = index && !writer.stored.contains(index->id)
                                ? readEntry(folder, *index, writer.pairsCap)
                                : std::nullopt;
        if (!stored) {
            // Damage stays with its own entry; its file is kept aside.
            if (index && !index->file.isEmpty() && !named.contains(index->file) && lock.held())
                setAside(folder, index->file);
            continue;
        }
        entries.append(stored->entry);
        writer.stored.insert(index->id, *stored);
        writer.seen.insert(index->id);
        named.insert(index->file);
    }
    if (lock.held())
        removeStrayFiles(folder, named);
    return entries;
}

quint64 nextGeneration(const QString &folder)
{
    quint64 next = 1;
    for (const QString &name : folderFiles(folder)) {
        const QString pairs = name.endsWith(asideSuffix) ? name.chopped(asideSuffix.size()) : name;
        if (const auto generation = pairsGeneration(pairs))
            next = std::max(next, *generation + 1);
    }
    return next;
}

// One save, under the folder's lock: our entries, each as we have it or,
// where we did not change it and another writer did, as the files hold it;
// then the other writers' entries we never had.
class Save
{
public:
    Save(HistoryWriter &writer, const QList<IndexEntry> &disk)
        : m_writer(writer), m_generation(nextGeneration(writer.folder()))
    {
        for (const IndexEntry &entry : disk)
            if (!m_disk.contains(entry.id))
                m_disk.insert(entry.id, entry);
    }

    bool add(const HistoryEntry &entry)
    {
        // Pairs found damaged when read: the files' entry stands, if any (see writeHistory).
        if (entry.trashed.isDamaged())
            return true;
        const auto base = m_writer.stored.constFind(entry.id);
        const auto disk = m_disk.constFind(entry.id);
        const bool known = base != m_writer.stored.constEnd();
        if (known && disk != m_disk.constEnd() && sameEntry(base->entry, entry)
            && (disk->file != base->file || disk->object != indexObject(*base))) {
            // Changed by another writer only: theirs stands.
            m_stored.insert(entry.id, {base->entry, disk->file,
                                       qint64(disk->object.value(QStringLiteral("bytes")).toDouble()),
                                       disk->object.value(QStringLiteral("modified")).toString()});
            return keep(*disk);
        }
        HistoryWriter::Stored stored{entry, QString(), 0, QString()};
        if (known && !base->file.isEmpty() && disk != m_disk.constEnd() && disk->file == base->file
            && base->entry.trashed == entry.trashed) {
            stored.file = base->file;
            stored.bytes = base->bytes;
            stored.modified = base->modified;
        } else if (!entry.trashed.isEmpty() && !writePairs(stored)) {
            return entry.trashed.isDamaged();
        }
        m_stored.insert(entry.id, stored);
        return keep({entry.id, entry.date, stored.file, indexObject(stored)});
    }

    // Entries of other writers that this process never had, each before
    // the first of ours that is older, in the order the files hold them.
    void addOthers(const QList<IndexEntry> &disk)
    {
        for (const IndexEntry &entry : disk) {
            if (m_writer.seen.contains(entry.id) || m_ids.contains(entry.id))
                continue;
            const auto older = std::find_if(m_kept.begin(), m_kept.end(),
                                            [&](const IndexEntry &kept) { return kept.date < entry.date; });
            m_kept.insert(older, entry);
            m_ids.insert(entry.id);
        }
    }

    bool finish()
    {
        if (m_writer.limit >= 0 && m_kept.size() > m_writer.limit)
            m_kept.resize(m_writer.limit);
        QJsonArray index;
        QSet<QString> named;
        for (const IndexEntry &entry : std::as_const(m_kept)) {
            index.append(entry.object);
            named.insert(entry.file);
        }
        const QByteArray json =
            QJsonDocument(QJsonObject{{QStringLiteral("entries"), index}}).toJson(QJsonDocument::Compact);
        if (!replaceFile(m_writer.folder() + QLatin1Char('/') + indexName, json)
            || !syncFolder(m_writer.folder()))
            return false;
        m_writer.stored.clear();
        for (const IndexEntry &entry : std::as_const(m_kept))
            if (m_stored.contains(entry.id))
                m_writer.stored.insert(entry.id, m_stored.value(entry.id));
        removeStrayFiles(m_writer.folder(), named);
        return true;
    }

private:
    static bool sameEntry(const HistoryEntry &a, const HistoryEntry &b)
    {
        return a.id == b.id && a.date == b.date && a.summary == b.summary && a.restored == b.restored
               && a.trashed == b.trashed;
    }

    bool keep(const IndexEntry &entry)
    {
        m_ids.insert(entry.id);
        m_kept.append(entry);
        return true;
    }

    // The reader refuses what is over the cap, so it is never written.
    bool writePairs(HistoryWriter::Stored &stored)
    {
        const QByteArrayView pairs = stored.entry.trashed.bytes();
        if (stored.entry.trashed.isDamaged())
            return false;
        stored.bytes = pairsMagic.size() + pairs.size();
        if (stored.bytes > m_writer.pairsCap)
            return false;
        stored.file = idText(stored.entry.id) + QLatin1Char('.') + QString::number(m_generation++)
                      + QStringLiteral(".pairs");
        QByteArray data;
        data.reserve(stored.bytes);
        data.append(pairsMagic);
        data.append(pairs);
        const QString path = m_writer.folder() + QLatin1Char('/') + stored.file;
        if (!replaceFile(path, data))
            return false;
        const auto st = lstatPath(path);
        if (!st)
            return false;
        stored.modified = modifiedText(*st);
        return true;
    }

    HistoryWriter &m_writer;
    QHash<QUuid, IndexEntry> m_disk;
    quint64 m_generation;
    QList<IndexEntry> m_kept;
    QSet<QUuid> m_ids;
    QHash<QUuid, HistoryWriter::Stored> m_stored;
};

// Writes what changed; false when something could not be written (the
// files then still describe the history before).
bool writeHistory(HistoryWriter &writer, const QList<HistoryEntry> &entries)
{
    if (writer.folder().isEmpty())
        return false;
    const FolderLock lock(writer.folder());
    if (!lock.held())
        return false;
    QList<IndexEntry> disk;
    if (const auto st = lstatPath(writer.folder() + QLatin1Char('/') + indexName)) {
        // Something else standing there is not ours to move: the save fails.
        if (!S_ISREG(st->st_mode))
            return false;
        const auto values = readIndex(writer.folder());
        if (!values)
            setIndexAside(writer.folder());
        for (const QJsonValue &value : values.value_or(QList<QJsonValue>()))
            if (const auto entry = indexEntry(value))
                disk.append(*entry);
    }
    for (const HistoryEntry &entry : entries)
        if (!entry.trashed.isDamaged())
            writer.seen.insert(entry.id);
    // Pairs that could not be read leave their entry as the files hold it,
    // as if this process never had it: another writer may have rewritten
    // them since our load, and real damage is left out at the next load.
    for (auto it = writer.stored.cbegin(); it != writer.stored.cend(); ++it)
        if (it->entry.trashed.isDamaged())
            writer.seen.remove(it.key());
    Save save(writer, disk);
    for (const HistoryEntry &entry : entries)
        if (!save.add(entry))
            return false;
    save.addOthers(disk);
    return save.finish();
}

} // namespace

HistoryStore::HistoryStore(QString folder, qint64 pairsCap)
    : m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(folder)),
      m_writer(std::make_shared<HistoryWriter>(m_folder, pairsCap))
{
}

HistoryStore::~HistoryStore()
{
    flush();
}

QString HistoryStore::problem() const
{
    return m_writer->problem();
}

std::optional<QList<HistoryEntry>> HistoryStore::load(qsizetype limit)
{
    if (m_folder.isEmpty())
        return std::nullopt;
    std::optional<QList<HistoryEntry>> entries;
    m_writer->runAndWait([&] { entries = loadInto(*m_writer, limit); });
    return entries;
}

void HistoryStore::save(const QList<HistoryEntry> &entries, std::function<void(bool saved)> done)
{
    if (m_folder.isEmpty()) {
        // Keeping nothing is what such a store is for.
        if (done)
            m_writer->post([done] { done(true); });
        return;
    }
    if (!m_writer->queueSave(entries, std::move(done)))
        return;  // the save already queued will write these
    m_writer->post([writer = m_writer.get()] {
        HistoryWriter::PendingSave save = writer->takeSave();
        const bool saved = writeHistory(*writer, save.entries);
        for (const auto &done : std::as_const(save.written))
            done(saved);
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
