#include "platform/HistoryStore.h"

#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/HistoryFiles.h"
#include "platform/HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Pairs files no index entry names, and the leftovers of writes cut short;
// only ever under the folder's lock, so no other save is half done.
void removeStrayFiles(const QString &folder, const QSet<QString> &named)
{
    for (const QString &name : folderFiles(folder)) {
        const bool ours = pairsGeneration(name).has_value();
        const bool unfinished = name.startsWith(QLatin1Char('.'))
                                && (name.startsWith(QLatin1Char('.') + historyIndexName + QLatin1Char('.'))
                                    || pairsGeneration(name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1)));
        if ((ours && !named.contains(name)) || unfinished)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

// A damaged index: it and every pairs file go aside, nothing is deleted.
void setIndexAside(const QString &folder)
{
    setAside(folder, historyIndexName);
    for (const QString &name : folderFiles(folder))
        if (pairsGeneration(name))
            setAside(folder, name);
}

// An entry as the index describes it, or none when it is damaged: an id
// an entry kept has, a file an entry kept names (its damage, found when
// read, would set that entry's file aside), or what readEntry refuses.
// Damage stays with its own entry: its file is kept aside when `tidy`.
std::optional<HistoryWriter::Stored> readUnique(const HistoryWriter &writer, const std::optional<IndexEntry> &index,
                                                const QSet<QString> &named, bool tidy)
{
    if (!index)
        return std::nullopt;
    const bool namedBefore = !index->file.isEmpty() && named.contains(index->file);
    auto stored = writer.stored.contains(index->id) || namedBefore
                      ? std::nullopt
                      : readEntry(writer.folder(), *index, writer.pairsCap);
    if (!stored && !index->file.isEmpty() && !namedBefore && tidy)
        setAside(writer.folder(), index->file);
    return stored;
}

std::optional<QList<HistoryEntry>> loadInto(HistoryWriter &writer, qsizetype limit)
{
    const QString &folder = writer.folder();
    if (folder.isEmpty() || !exists(folder + QLatin1Char('/') + historyIndexName))
        return std::nullopt;
    const HistoryFolderLock lock(folder);
    writer.stored.clear();
    writer.behind.clear();
    writer.limit = limit;
    const auto values = readIndex(folder);
    if (!values) {
        // A file that does not read goes aside; anything else standing
        // there is left for the user, and saves fail until it is gone.
        if (lock.held() && isRegularFile(folder + QLatin1Char('/') + historyIndexName))
            setIndexAside(folder);
        return QList<HistoryEntry>();
    }
    QList<HistoryEntry> entries;
    QSet<QString> named;
    for (qsizetype i = 0; i < values->size(); ++i) {
        if (entries.size() >= limit) {
            writer.behind = values->mid(i);
            break;
        }
        const auto index = indexEntry(values->at(i));
        if (index)
            writer.seen.insert(index->id);  // so the next save leaves a damaged one out
        const auto stored = readUnique(writer, index, named, lock.held());
        if (!stored)
            continue;
        entries.append(stored->entry);
        writer.stored.insert(index->id, *stored);
        named.insert(index->file);
    }
    // Files of entries behind stay: one may yet take a place.
    for (const QJsonValue &value : std::as_const(writer.behind))
        if (const auto index = indexEntry(value))
            named.insert(index->file);
    if (lock.held())
        removeStrayFiles(folder, named);
    return entries;
}

// The next whole entries of those the load left behind its limit, in the
// index's order, but for `have` and those this process ever had; their
// pairs are read here, and damage goes aside as at load (when `tidy`: the
// folder is locked). Whole ones stay behind until the application has them.
QList<HistoryWriter::Stored> wholeBehind(HistoryWriter &writer, const QSet<QUuid> &have, qsizetype count, bool tidy)
{
    QSet<QString> named;
    for (const HistoryWriter::Stored &stored : std::as_const(writer.stored))
        named.insert(stored.file);
    QList<HistoryWriter::Stored> whole;
    QList<QJsonValue> left;
    QSet<QUuid> taken;
    for (const QJsonValue &value : std::as_const(writer.behind)) {
        const auto index = indexEntry(value);
        if (!index || taken.contains(index->id))
            continue;
        if (whole.size() >= count || have.contains(index->id) || writer.seen.contains(index->id)) {
            left.append(value);
            continue;
        }
        const auto known = writer.stored.constFind(index->id);
        auto stored = known != writer.stored.constEnd() ? std::optional(*known)
                                                        : readUnique(writer, index, named, tidy);
        // Read before it is counted: damage that shows only then must not take a place.
        if (stored)
            stored->entry.trashed.size();
        if (!stored || stored->entry.trashed.isDamaged()) {
            writer.seen.insert(index->id);  // so the next save leaves it out
            continue;
        }
        whole.append(*stored);
        taken.insert(index->id);
        named.insert(stored->file);
        left.append(value);
    }
    for (const HistoryWriter::Stored &stored : std::as_const(whole))
        writer.stored.insert(stored.entry.id, stored);
    writer.behind = left;
    return whole;
}

quint64 nextGeneration(const QString &folder)
{
    quint64 next = 1;
    for (const QString &name : folderFiles(folder)) {
        const QString pairs = name.endsWith(historyAsideSuffix) ? name.chopped(historyAsideSuffix.size()) : name;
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
        // An id the files give twice is the entry we read, where we read one.
        for (const IndexEntry &entry : disk) {
            const auto known = m_disk.constFind(entry.id);
            if (known == m_disk.constEnd() || (!isOurs(*known) && isOurs(entry)))
                m_disk.insert(entry.id, entry);
        }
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
    // the first of ours that is older, in the order the files hold them;
    // not those behind our load's limit (fillFromBehind), nor `damaged`.
    void addOthers(const QList<IndexEntry> &disk, const QSet<QUuid> &damaged)
    {
        QSet<QUuid> behind;
        for (const QJsonValue &value : std::as_const(m_writer.behind))
            behind.insert(QUuid::fromString(value.toObject().value(QStringLiteral("id")).toString()));
        for (const IndexEntry &entry : disk) {
            if (m_writer.seen.contains(entry.id) || m_ids.contains(entry.id) || behind.contains(entry.id)
                || damaged.contains(entry.id))
                continue;
            insertByDate(entry);
        }
    }

    // Places left under the limit go to the next whole entries behind it.
    void fillFromBehind()
    {
        if (m_writer.limit < 0 || m_kept.size() >= m_writer.limit)
            return;
        for (const HistoryWriter::Stored &stored : wholeBehind(m_writer, m_ids, m_writer.limit - m_kept.size(), true)) {
            m_stored.insert(stored.entry.id, stored);
            insertByDate({stored.entry.id, stored.entry.date, stored.file, indexObject(stored)});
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
        if (!replaceFile(m_writer.folder() + QLatin1Char('/') + historyIndexName, json)
            || !syncFolder(m_writer.folder()))
            return false;
        m_writer.stored.clear();
        QSet<QUuid> kept;
        for (const IndexEntry &entry : std::as_const(m_kept)) {
            kept.insert(entry.id);
            if (m_stored.contains(entry.id))
                m_writer.stored.insert(entry.id, m_stored.value(entry.id));
        }
        // What was cut is gone from the files: only entries kept stay behind.
        m_writer.behind.removeIf([&](const QJsonValue &value) {
            return !kept.contains(QUuid::fromString(value.toObject().value(QStringLiteral("id")).toString()));
        });
        removeStrayFiles(m_writer.folder(), named);
        return true;
    }

private:
    bool isOurs(const IndexEntry &entry) const
    {
        const auto stored = m_writer.stored.constFind(entry.id);
        return stored != m_writer.stored.constEnd() && stored->file == entry.file
               && (!entry.file.isEmpty() || readEntry(m_writer.folder(), entry, m_writer.pairsCap));
    }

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

    void insertByDate(const IndexEntry &entry)
    {
        const auto older = std::find_if(m_kept.begin(), m_kept.end(),
                                        [&](const IndexEntry &kept) { return kept.date < entry.date; });
        m_kept.insert(older, entry);
        m_ids.insert(entry.id);
    }

    // The reader refuses what is over the cap, so it is never written.
    bool writePairs(HistoryWriter::Stored &stored)
    {
        const QByteArrayView pairs = stored.entry.trashed.bytes();
        if (stored.entry.trashed.isDamaged())
            return false;
        stored.bytes = historyPairsMagic.size() + pairs.size();
        if (stored.bytes > m_writer.pairsCap)
            return false;
        stored.file = historyIdText(stored.entry.id) + QLatin1Char('.') + QString::number(m_generation++)
                      + QStringLiteral(".pairs");
        QByteArray data;
        data.reserve(stored.bytes);
        data.append(historyPairsMagic);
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
    const HistoryFolderLock lock(writer.folder());
    if (!lock.held())
        return false;
    QList<IndexEntry> disk;
    if (const auto st = lstatPath(writer.folder() + QLatin1Char('/') + historyIndexName)) {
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
    // Whole entries wait behind the limit: before one of them is cut, ours
    // must be known whole, so their pairs are read now (the application
    // reads them just after start anyway; whoever asks first reads).
    if (!writer.behind.isEmpty())
        for (const HistoryEntry &entry : entries)
            entry.trashed.size();
    for (const HistoryEntry &entry : entries)
        if (!entry.trashed.isDamaged())
            writer.seen.insert(entry.id);
    // Pairs that could not be read leave their entry as the files hold it,
    // as if this process never had it: another writer may have rewritten
    // them since our load. Where the files' entry does not read either (its
    // file was the one found damaged, now set aside), it goes as the next
    // load would leave it out, so it takes no place of a whole one.
    QSet<QUuid> damaged;
    for (auto it = writer.stored.cbegin(); it != writer.stored.cend(); ++it) {
        if (!it->entry.trashed.isDamaged())
            continue;
        writer.seen.remove(it.key());
        const auto same = std::find_if(disk.cbegin(), disk.cend(),
                                       [&](const IndexEntry &entry) { return entry.id == it.key(); });
        if (same != disk.cend() && !readEntry(writer.folder(), *same, writer.pairsCap))
            damaged.insert(it.key());
    }
    Save save(writer, disk);
    for (const HistoryEntry &entry : entries)
        if (!save.add(entry))
            return false;
    save.addOthers(disk, damaged);
    save.fillFromBehind();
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

QList<HistoryEntry> HistoryStore::entriesBehind(const QSet<QUuid> &have, qsizetype count)
{
    QList<HistoryEntry> entries;
    if (m_folder.isEmpty() || count <= 0)
        return entries;
    m_writer->runAndWait([&] {
        if (m_writer->behind.isEmpty())
            return;
        const HistoryFolderLock lock(m_writer->folder());
        for (const HistoryWriter::Stored &stored : wholeBehind(*m_writer, have, count, lock.held()))
            entries.append(stored.entry);
    });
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
