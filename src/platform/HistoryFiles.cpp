#include "platform/HistoryFiles.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr qint64 indexSizeCap = 4 * 1024 * 1024;
constexpr qint64 smallestPair = 8;  // two 32-bit lengths

} // namespace

QString historyIdText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<quint64> pairsGeneration(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.([0-9]{1,18})\\.pairs$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toULongLong();
}

namespace {

constexpr int lockAttempts = 2000;  // of 10 ms

} // namespace

HistoryFolderLock::HistoryFolderLock(const QString &folder)
{
    if (!makeFolders(folder))
        return;
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (int attempt = 0; m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
        if (errno != EWOULDBLOCK || attempt >= lockAttempts) {
            ::close(m_fd);
            m_fd = -1;
            break;
        }
        ::usleep(10'000);
    }
}

HistoryFolderLock::~HistoryFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void setAside(const QString &folder, const QString &name)
{
    const QByteArray from = QFile::encodeName(folder + QLatin1Char('/') + name);
    const QByteArray to = QFile::encodeName(folder + QLatin1Char('/') + name + historyAsideSuffix);
    ::rename(from.constData(), to.constData());
}

QStringList folderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QJsonObject indexObject(const HistoryWriter::Stored &stored)
{
    const HistoryEntry &entry = stored.entry;
    QJsonObject object{{QStringLiteral("id"), historyIdText(entry.id)},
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
        if (!entry.volumes.isEmpty()) {
            QJsonObject volumes;
            for (auto it = entry.volumes.begin(); it != entry.volumes.end(); ++it)
                volumes.insert(it.key(), it.value());
            object.insert(QStringLiteral("volumes"), volumes);
        }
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

std::optional<QList<QJsonValue>> readIndex(const QString &folder)
{
    const auto bytes = readOwnFile(folder + QLatin1Char('/') + historyIndexName, indexSizeCap);
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
    const QJsonValue entries = document.object().value(QStringLiteral("entries"));
    if (!entries.isArray())
        return std::nullopt;
    const QJsonArray array = entries.toArray();
    return QList<QJsonValue>(array.begin(), array.end());
}

namespace {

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
    QByteArray head(historyPairsMagic.size(), Qt::Uninitialized);
    return ::pread(fd, head.data(), size_t(head.size()), 0) == head.size() && head == historyPairsMagic;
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
        if (bytes && bytes->bytes.startsWith(historyPairsMagic))
            pairs = TrashMap::fromBytes(bytes->bytes.sliced(historyPairsMagic.size()), bytes->keeper);
        if (pairs && pairs->size() != count)
            pairs.reset();
        // Not under the folder's lock: this may run inside a save that holds it.
        if (!pairs && fd >= 0)
            setAside(folder, file);
        return pairs;
    });
}

} // namespace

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
    if (!identity || !(pairs >= 1 && pairs <= double((identity->bytes - historyPairsMagic.size()) / smallestPair))
        || pairs != std::floor(pairs))
        return std::nullopt;
    stored.bytes = identity->bytes;
    // What is known of drives is a help in finding their items, never a
    // reason to lose the entry: a value that isn't text is left out.
    const QJsonObject volumes = index.object.value(QStringLiteral("volumes")).toObject();
    for (auto it = volumes.begin(); it != volumes.end(); ++it)
        if (it.value().isString())
            stored.entry.volumes.insert(it.key(), it.value().toString());
    stored.modified = index.object.value(QStringLiteral("modified")).toString();
    stored.entry.trashed = deferredPairs(folder, index.file, *identity, cap, qsizetype(pairs),
                                         !index.object.value(QStringLiteral("cleared")).toBool());
    return stored;
}

} // namespace tidwick
