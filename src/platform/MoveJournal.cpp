// The journals of removals under way, and what a run cut short left of them.
#include "model/Bounds.h"
#include "platform/AtomicFile.h"
#include "platform/HistoryFiles.h"
#include "platform/HistoryStore.h"
#include "platform/HistoryWriter.h"
#include "platform/TrashVolumes.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

const QByteArray journalMagic = QByteArrayLiteral("TWJRNL1\n");
const QString journalSuffix = QStringLiteral(".journal");
constexpr qint64 journalSizeCap = 1024ll * 1024 * 1024;
constexpr qsizetype headerSize = 8 + 8;  // the magic, then the start in milliseconds

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

void appendField(QByteArray &record, const QByteArray &field)
{
    char length[4];
    qToLittleEndian<quint32>(quint32(field.size()), length);
    record.append(length, 4);
    record.append(field);
}

// A line that names the drive of a Trash folder rather than a move: its
// key is the folder after a NUL, which no path holds (so a reader that
// knows no such lines refuses it for a path, and keeps no move of it).
constexpr char driveMark = '\0';

// The line naming the drive of the Trash folder at a mount's top that `to`
// lies in, the first time that folder is met; none for any other Trash, or
// a file system that has no identity (see volumeIdentity).
QByteArray driveLine(const QString &to, QSet<QString> &looked)
{
    if (to.isEmpty())
        return {};
    const QString root = trashRootOf(to);
    if (topOfTrash(root).isEmpty() || looked.contains(root))
        return {};
    looked.insert(root);
    const auto mounts = currentMounts();
    const auto identity = mounts ? volumeIdentity(root, *mounts) : std::nullopt;
    if (!identity)
        return {};
    QByteArray record;
    appendField(record, driveMark + root.toUtf8());
    appendField(record, identity->toUtf8());
    return record;
}

// Order does not matter: the removal reports moves one by one, its caller
// gets them as a map.
quint64 pairDigest(const QString &from, const QString &to)
{
    return quint64(qHashMulti(0, from, to)) * 0x9E3779B97F4A7C15ull;
}

std::optional<QUuid> journalId(const QString &name)
{
    if (!name.endsWith(journalSuffix))
        return std::nullopt;
    const QString text = name.chopped(journalSuffix.size());
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() || id.toString(QUuid::WithoutBraces).toUpper() != text)
        return std::nullopt;
    return id;
}

// A journal left by a run that is over: its moves, nothing when it records
// none, or unreadable (it stays for another try).
struct JournalRead {
    std::optional<LeftJournal> journal;
    bool readable = true;
};

// The date an entry made from the journal keeps: its start, else the
// journal's last write; always one the history stores and reads back.
QDateTime startOf(qint64 ms, const struct stat &st)
{
    if (const auto started = plausibleDate(ms))
        return *started;
    const qint64 written = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    return plausibleDate(written).value_or(QDateTime::currentDateTimeUtc());
}

JournalRead readJournal(int fd, const QUuid &id)
{
    struct stat st;
    const auto bytes = ::fstat(fd, &st) == 0 ? readOpenFile(fd, journalSizeCap) : std::nullopt;
    if (!bytes)
        return {std::nullopt, false};
    // Made empty by a run that died before its first line: it records nothing.
    if (bytes->isEmpty())
        return {};
    if (bytes->size() < headerSize || !bytes->startsWith(journalMagic))
        return {std::nullopt, false};
    const qint64 ms = qFromLittleEndian<qint64>(bytes->constData() + journalMagic.size());
    LeftJournal journal{id, startOf(ms, st), {}};
    const TrashMap lines = TrashMap::fromUnorderedBytes(QByteArrayView(*bytes).sliced(headerSize));
    TrashMap::Builder moves;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView key = lines.keyBytes(i);
        if (key.startsWith(driveMark))
            journal.volumes.insert(QString::fromUtf8(key.sliced(1)), lines.value(i));
        else
            moves.append(key, lines.valueBytes(i));
    }
    journal.moves = moves.finish();
    if (journal.moves.isEmpty())
        return {};
    return {journal};
}

// The journal at `path`, made and locked while the store's folder is: no
// other start, which looks for journals under the same lock, ever finds it
// unlocked (it would take it for a run cut short and remove it).
int createLocked(const QString &path, const QByteArray &header)
{
    const HistoryFolderLock folder(path.left(path.lastIndexOf(QLatin1Char('/'))));
    if (!folder.held())
        return -1;
    const QByteArray name = native(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd, header)) {
        ::unlink(name.constData());
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

MoveJournal::MoveJournal(std::shared_ptr<HistoryWriter> writer, QString path, QUuid id, QDateTime started)
    : m_writer(std::move(writer)), m_path(std::move(path)), m_id(id), m_started(std::move(started))
{
}

MoveJournal::~MoveJournal()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so nobody takes it for a run cut short;
    // kept while its entry is not on disk, for the next start to fold in.
    m_writer->post([writer = m_writer.get(), fd = m_fd, path = native(m_path), id = m_id,
                    nothingMoved = m_settled && m_count == 0] {
        if (nothingMoved || writer->stored.contains(id))
            ::unlink(path.constData());
        ::close(fd);
    });
}

bool MoveJournal::append(const QString &from, const QString &to)
{
    const std::lock_guard lock(m_mutex);
    if (m_path.isEmpty())
        return true;
    if (m_failed)
        return false;
    if (m_fd < 0) {
        char started[8];
        qToLittleEndian<qint64>(m_started.toMSecsSinceEpoch(), started);
        m_fd = createLocked(m_path, journalMagic + QByteArray(started, 8));
        if (m_fd < 0) {
            m_failed = true;
            return false;
        }
        m_written = headerSize;
    }
    QByteArray record = driveLine(to, m_trashes);
    appendField(record, from.toUtf8());
    appendField(record, to.toUtf8());
    // Never more than the store reads back.
    if (m_written + record.size() > std::min(journalSizeCap, m_writer->pairsCap)) {
        m_failed = true;
        return false;
    }
    // One write per move, before it: what the kernel has survives the
    // process; the sync before the move makes it survive a power cut.
    m_failed = !writeAll(m_fd, record);
    m_written += record.size();
    m_pending = true;
    return !m_failed;
}

bool MoveJournal::sync()
{
    const std::lock_guard lock(m_mutex);
    if (m_path.isEmpty() || (m_fd < 0 && !m_failed))
        return true;
    if (m_failed)
        return false;
    if (m_pending && ::fdatasync(m_fd) != 0)
        m_failed = true;
    // Its name too: a journal whose lines are on the disk but not its name is lost.
    else if (!m_named && !syncFolder(m_path.left(m_path.lastIndexOf(QLatin1Char('/')))))
        m_failed = true;
    m_named = m_named || !m_failed;
    m_pending = m_pending && m_failed;
    return !m_failed;
}

void MoveJournal::settle(const QMap<QString, QString> &moves)
{
    quint64 digest = 0;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        digest += pairDigest(it.key(), it.value());
    const std::lock_guard lock(m_mutex);
    m_settled = true;
    m_count = moves.size();
    m_digest = digest;
}

bool MoveJournal::matches(const QMap<QString, QString> &moves) const
{
    quint64 digest = 0;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        digest += pairDigest(it.key(), it.value());
    const std::lock_guard lock(m_mutex);
    return m_count == moves.size() && m_digest == digest;
}

std::shared_ptr<MoveJournal> HistoryStore::openJournal(const QUuid &id, const QDateTime &started)
{
    const QString folder = m_writer->folder();
    const QString path = folder.isEmpty() ? QString()
                                          : folder + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toUpper()
                                                + journalSuffix;
    return std::make_shared<MoveJournal>(m_writer, path, id, started);
}

QList<LeftJournal> HistoryStore::leftJournals(const QSet<QUuid> &recorded, qsizetype *unreadable)
{
    QList<LeftJournal> left;
    qsizetype unread = 0;
    if (!m_folder.isEmpty())
        m_writer->runAndWait([&] {
            if (m_writer->folder().isEmpty())
                return;
            // Not while a journal is being made: it is locked once the folder is free.
            const HistoryFolderLock folder(m_writer->folder());
            if (!folder.held())
                return;
            for (const QString &name : folderFiles(m_writer->folder())) {
                const auto id = journalId(name);
                if (!id)
                    continue;
                const QByteArray path = native(m_writer->folder() + QLatin1Char('/') + name);
                const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0) {
                    unread += errno != ENOENT ? 1 : 0;
                    continue;
                }
                // A journal still locked belongs to a removal under way elsewhere.
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    const JournalRead read = recorded.contains(*id) ? JournalRead() : readJournal(fd, *id);
                    if (read.journal)
                        left.append(*read.journal);
                    else if (read.readable)
                        ::unlink(path.constData());
                    unread += read.readable ? 0 : 1;
                }
                ::close(fd);
            }
        });
    if (unreadable)
        *unreadable = unread;
    return left;
}

namespace {

QByteArray journalPath(const QString &folder, const QUuid &id)
{
    return native(folder + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toUpper() + journalSuffix);
}

} // namespace

void HistoryStore::dropJournal(const QUuid &id)
{
    if (m_folder.isEmpty())
        return;
    m_writer->post([writer = m_writer.get(), id, path = journalPath(m_folder, id)] {
        if (writer->stored.contains(id))
            ::unlink(path.constData());
    });
}

void HistoryStore::forgetJournal(const QUuid &id)
{
    if (m_folder.isEmpty())
        return;
    m_writer->post([path = journalPath(m_folder, id)] { ::unlink(path.constData()); });
}

} // namespace tidwick
