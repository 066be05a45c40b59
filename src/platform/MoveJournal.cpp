// The journals of removals under way, and what a run cut short left of them.
#include "platform/AtomicFile.h"
#include "platform/HistoryStore.h"
#include "platform/HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

const QByteArray journalMagic = QByteArrayLiteral("TWJRNL1\n");
const QString journalSuffix = QStringLiteral(".journal");
constexpr qint64 journalSizeCap = 1024ll * 1024 * 1024;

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

std::optional<LeftJournal> readJournal(int fd, const QUuid &id)
{
    const auto bytes = readOpenFile(fd, journalSizeCap);
    const qsizetype header = journalMagic.size() + 8;
    if (!bytes || bytes->size() < header || !bytes->startsWith(journalMagic))
        return std::nullopt;
    const qint64 ms = qFromLittleEndian<qint64>(bytes->constData() + journalMagic.size());
    LeftJournal journal{id, QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC),
                        TrashMap::fromUnorderedBytes(QByteArrayView(*bytes).sliced(header))};
    if (!journal.started.isValid())
        return std::nullopt;
    return journal;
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

void MoveJournal::append(const QString &from, const QString &to)
{
    const std::lock_guard lock(m_mutex);
    if (m_failed || m_path.isEmpty())
        return;
    QByteArray record;
    if (m_fd < 0) {
        QDir().mkpath(m_path.left(m_path.lastIndexOf(QLatin1Char('/'))));
        m_fd = ::open(native(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_failed = true;
            return;
        }
        char started[8];
        qToLittleEndian<qint64>(m_started.toMSecsSinceEpoch(), started);
        record = journalMagic + QByteArray(started, 8);
    }
    appendField(record, from.toUtf8());
    appendField(record, to.toUtf8());
    // Never more than the store reads back.
    if (m_written + record.size() > std::min(journalSizeCap, m_writer->pairsCap)) {
        m_failed = true;
        return;
    }
    // One write per move, before it: what the kernel has survives the process.
    m_failed = !writeAll(m_fd, record);
    m_written += record.size();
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

QList<LeftJournal> HistoryStore::leftJournals(const QSet<QUuid> &recorded)
{
    QList<LeftJournal> left;
    if (m_folder.isEmpty())
        return left;
    m_writer->runAndWait([&] {
        if (m_writer->folder().isEmpty())
            return;
        const QDir folder(m_writer->folder());
        for (const QString &name : folder.entryList({QLatin1Char('*') + journalSuffix}, QDir::Files | QDir::Hidden)) {
            const auto id = journalId(name);
            const QByteArray path = native(folder.filePath(name));
            const int fd = id ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) : -1;
            if (fd < 0)
                continue;
            // A journal still locked belongs to a removal under way elsewhere.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                const auto journal = recorded.contains(*id) ? std::nullopt : readJournal(fd, *id);
                if (journal && !journal->moves.isEmpty())
                    left.append(*journal);
                else
                    ::unlink(path.constData());
            }
            ::close(fd);
        }
    });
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
