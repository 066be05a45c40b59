#include "platform/TrashMove.h"

#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/RemovalChecks.h"
#include "platform/RemovalTarget.h"
#include "platform/TrashInfo.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace tidwick {

// A folder just moved into the Trash, its old folder held open so that it
// can go back there by descriptors.
struct HeldFolder {
    QString path;
    QString trashPath;
    QByteArray name;       // in its old folder
    QByteArray trashName;  // in files/
    dev_t device = 0;
    ino_t inode = 0;
    int parentFd = -1;
    int filesFd = -1;
    int infoFd = -1;

    HeldFolder() = default;
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;
    ~HeldFolder()
    {
        for (const int fd : {parentFd, filesFd, infoFd})
            if (fd >= 0)
                ::close(fd);
    }

    // Whether a file system is mounted inside it now (or on it), by `mounts`;
    // also when the table can't be read.
    bool reachedBy(const std::optional<MountTable> &mounts) const
    {
        if (!mounts)
            return true;
        const QString files = descriptorPath(filesFd);
        const QString real = files.isEmpty() ? QString() : files + QLatin1Char('/') + QFile::decodeName(trashName);
        for (const QString &at : {real, trashPath}) {
            const std::string native = QFile::encodeName(at).toStdString();
            if (!native.empty() && (mounts->isMountPoint(native) || mounts->hasMountBelow(native)))
                return true;
        }
        return false;
    }

    // Back to its place, when what holds its Trash name is still the folder.
    bool moveBack() const
    {
        struct stat there;
        if (::fstatat(filesFd, trashName.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != device
            || there.st_ino != inode)
            return false;
        if (::renameat2(filesFd, trashName.constData(), parentFd, name.constData(), RENAME_NOREPLACE) != 0)
            return false;
        ::unlinkat(infoFd, (trashName + ".trashinfo").constData(), 0);
        return true;
    }
};

namespace {

// Names tried in one Trash before a move gives up.
constexpr int maxNameAttempts = 10'000;
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Folders held at once for their last look, each with three descriptors.
constexpr std::size_t heldLimit = 16;
// How long the mount table must stay unchanged before the last look, and
// how long the look waits for that at most.
constexpr std::chrono::milliseconds quietFor(10);
constexpr std::chrono::milliseconds waitAtMost(250);

// A name in files/ that anything holds, a leftover without its .trashinfo
// too, is not free.
bool nameTaken(int filesFd, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(filesFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// Why the item stays, when the name in its folder is no longer what was
// checked and opened (device and inode, not followed) or something is
// mounted on it; one statx, as it is asked before every move.
std::optional<QString> notAsOpened(const OpenedTarget &item)
{
    struct statx now {};
    if (::statx(item.parentFd(), item.name().constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO, &now)
        != 0) {
        const int error = errno;
        return removalErrorText(item.path(), error, true);
    }
    // A mount on it shows another object there: named for what it is.
    if (isMountRootStatus(now))
        return removalErrorText(item.path(), mountedThereReason(), true);
    if (makedev(now.stx_dev_major, now.stx_dev_minor) != item.status().st_dev || now.stx_ino != item.status().st_ino)
        return removalErrorText(item.path(), changedReason(), true);
    return std::nullopt;
}

bool mountedOn(const OpenedTarget &item)
{
    struct stat now;
    return ::fstatat(item.parentFd(), item.name().constData(), &now, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0
           && isMountRootAt(item.parentFd(), item.name().constData(), now);
}

// Writes the .trashinfo, new: it claims the name before the item comes.
// EEXIST when another program claimed it first.
int claim(int infoFd, const QByteArray &infoName, const QByteArray &info)
{
    const int fd = ::openat(infoFd, infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const bool written = writeAll(fd, info);
    const int writeError = errno;
    ::close(fd);
    if (written)
        return 0;
    ::unlinkat(infoFd, infoName.constData(), 0);
    return writeError;
}

TrashMove failed(const QString &path, int error)
{
    return {std::nullopt, removalErrorText(path, error, true)};
}

TrashMove failed(const QString &path, const QString &reason)
{
    return {std::nullopt, removalErrorText(path, reason, true)};
}

QString stuckText(const QString &path)
{
    return QStringLiteral("\u201C%1\u201D went to the Trash with a file system mounted inside it and couldn\u2019t be "
                          "moved back. Put it back before emptying the Trash.")
        .arg(fileName(path));
}

// A folder a mount reached goes back, or else stays recorded with a warning.
TrashMove sendBack(const HeldFolder &folder, bool tableRead, const FileRemoval::MoveObserver &observer)
{
    if (!folder.moveBack())
        return {folder.trashPath, stuckText(folder.path), false, {}, stuckText(folder.path)};
    if (observer)
        observer(folder.path, QString());  // not in the Trash after all
    return failed(folder.path, tableRead ? mountedInsideReason() : noMountTableReason());
}

std::shared_ptr<HeldFolder> held(const OpenedTarget &item, int filesFd, int infoFd, const QString &trashPath,
                                 const QByteArray &trashName)
{
    auto folder = std::make_shared<HeldFolder>();
    folder->path = item.path();
    folder->trashPath = trashPath;
    folder->name = item.name();
    folder->trashName = trashName;
    folder->device = item.status().st_dev;
    folder->inode = item.status().st_ino;
    folder->parentFd = ::fcntl(item.parentFd(), F_DUPFD_CLOEXEC, 0);
    folder->filesFd = ::fcntl(filesFd, F_DUPFD_CLOEXEC, 0);
    folder->infoFd = ::fcntl(infoFd, F_DUPFD_CLOEXEC, 0);
    return folder;
}

// Once moved: a folder is looked at at once, and held for a last look.
TrashMove moved(const OpenedTarget &item, int filesFd, int infoFd, const QString &trashPath,
                const QByteArray &trashName, const FileRemoval::MoveObserver &observer, const MountReader &mounts)
{
    if (!S_ISDIR(item.status().st_mode))
        return {trashPath};
    const auto folder = held(item, filesFd, infoFd, trashPath, trashName);
    const std::optional<MountTable> now = mounts ? mounts() : readMountTable();
    if (folder->reachedBy(now))
        return sendBack(*folder, now.has_value(), observer);
    // Without its descriptors it could not go back: the look now has to do.
    if (folder->parentFd < 0 || folder->filesFd < 0 || folder->infoFd < 0)
        return {trashPath};
    return {trashPath, {}, false, folder};
}

// Returns once the kernel has reported no mount or unmount for a moment,
// or the wait's bound passed.
void waitForQuietMounts(int watchFd)
{
    if (watchFd < 0)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + waitAtMost;
    while (Clock::now() < end) {
        struct pollfd watched {watchFd, POLLPRI, 0};
        if (::poll(&watched, 1, int(quietFor.count())) <= 0)
            return;
    }
}

} // namespace

// The files/ and info/ folders of one Trash, held open.
struct TrashBatch::OpenTrash {
    QString root;
    QString files;
    int filesFd = -1;
    int infoFd = -1;

    explicit OpenTrash(const QString &trashRoot)
        : root(trashRoot), files(trashRoot + QLatin1String("/files")),
          filesFd(::open(QFile::encodeName(files).constData(), folderFlags)),
          infoFd(::open(QFile::encodeName(trashRoot + QLatin1String("/info")).constData(), folderFlags))
    {
    }
    OpenTrash(const OpenTrash &) = delete;
    OpenTrash &operator=(const OpenTrash &) = delete;
    ~OpenTrash()
    {
        for (const int fd : {filesFd, infoFd})
            if (fd >= 0)
                ::close(fd);
    }
    bool isOpen() const { return filesFd >= 0 && infoFd >= 0; }

    // Names chosen in files/ while their claims wait for the records' sync.
    QSet<QByteArray> chosen;
};

namespace {

// A name in files/ chosen for an item and written down; its .trashinfo
// claims it once the record is on the disk.
struct Claim {
    QString trashPath;
    QByteArray name;
    int attempt = 0;

    QByteArray infoName() const { return name + ".trashinfo"; }
};

TrashMove unrecorded(const QString &path)
{
    return {std::nullopt, removalErrorText(path, unrecordedReason(), true), true};
}

// The first name from `attempt` on that nothing holds in files/ or info/
// and no other item of the batch chose, written down by `record`; or why
// none could be. Nothing is claimed yet.
std::optional<Claim> chooseName(TrashBatch::OpenTrash &trash, const QString &path, int attempt,
                                const std::function<bool(const QString &trashPath)> &record, TrashMove &failure)
{
    for (; attempt <= maxNameAttempts; ++attempt) {
        const QString name = trashName(fileName(path), attempt);
        const QByteArray native = QFile::encodeName(name);
        if (trash.chosen.contains(native) || nameTaken(trash.filesFd, native)
            || nameTaken(trash.infoFd, native + ".trashinfo"))
            continue;
        const QString trashPath = trash.files + QLatin1Char('/') + name;
        if (record && !record(trashPath)) {
            failure = unrecorded(path);
            return std::nullopt;
        }
        trash.chosen.insert(native);
        return Claim{trashPath, native, attempt};
    }
    failure = failed(path, EEXIST);
    return std::nullopt;
}

// Claims the first free name from `attempt` on, or says why none could be.
// `record` answers once each name is written down on the disk, before it
// is claimed, so every .trashinfo of ours is named in a record: one whose
// move never came is known for ours at the next start. A name claimed
// meanwhile by another program is passed over; the next name written down
// supersedes it.
std::optional<Claim> claimName(TrashBatch::OpenTrash &trash, const QString &path, const QByteArray &info,
                               int attempt, const std::function<bool(const QString &trashPath)> &record,
                               TrashMove &failure)
{
    for (;;) {
        const auto chosen = chooseName(trash, path, attempt, record, failure);
        if (!chosen)
            return std::nullopt;
        if (const int error = claim(trash.infoFd, chosen->infoName(), info); error == 0)
            return chosen;
        else if (error != EEXIST) {
            failure = failed(path, error);
            return std::nullopt;
        }
        attempt = chosen->attempt + 1;
    }
}

void release(const TrashBatch::OpenTrash &trash, const Claim &claimed)
{
    ::unlinkat(trash.infoFd, claimed.infoName().constData(), 0);
}

QString replacedText(const QString &path)
{
    return QStringLiteral("Something took the place of \u201C%1\u201D as it went to the Trash and couldn\u2019t be "
                          "moved back. Put it back before emptying the Trash.")
        .arg(fileName(path));
}

// Whether what holds the claimed name now is the item.
bool arrivedAsOpened(const OpenedTarget &item, const TrashBatch::OpenTrash &trash, const Claim &claimed)
{
    struct stat arrived;
    return ::fstatat(trash.filesFd, claimed.name.constData(), &arrived, AT_SYMLINK_NOFOLLOW) == 0
           && arrived.st_dev == item.status().st_dev && arrived.st_ino == item.status().st_ino;
}

// Something took the item's place between its last look and its rename,
// and went into the Trash instead: it goes back where it came from, never
// over anything, and the item stays. When it can't, it stays recorded (its
// .trashinfo names where it came from) with a warning.
TrashMove sendBackReplaced(const OpenedTarget &item, const TrashBatch::OpenTrash &trash, const Claim &claimed,
                           const FileRemoval::MoveObserver &observer)
{
    if (::renameat2(trash.filesFd, claimed.name.constData(), item.parentFd(), item.name().constData(),
                    RENAME_NOREPLACE)
        != 0) {
        const QString warning = replacedText(item.path());
        return {claimed.trashPath, warning, false, {}, warning};
    }
    release(trash, claimed);
    if (observer)
        observer(item.path(), QString());  // nothing of the item's went
    return failed(item.path(), changedReason());
}

// The rename under a claimed name; none when the name was taken meanwhile
// (its claim is released then).
std::optional<TrashMove> renameClaimed(const OpenedTarget &item, const TrashBatch::OpenTrash &trash,
                                       const Claim &claimed, const FileRemoval::MoveObserver &observer,
                                       const MountReader &mounts, const std::function<void(bool moved)> &aroundMove)
{
    const QString &path = item.path();
    // A batch and a sync may have passed since its checks: what moves is
    // what was checked.
    if (auto reason = notAsOpened(item)) {
        release(trash, claimed);
        return TrashMove{std::nullopt, *reason};
    }
    if (aroundMove)
        aroundMove(false);
    if (::renameat2(item.parentFd(), item.name().constData(), trash.filesFd, claimed.name.constData(),
                    RENAME_NOREPLACE)
        == 0) {
        if (!arrivedAsOpened(item, trash, claimed))
            return sendBackReplaced(item, trash, claimed, observer);
        if (aroundMove)
            aroundMove(true);
        return moved(item, trash.filesFd, trash.infoFd, claimed.trashPath, claimed.name, observer, mounts);
    }
    const int moveError = errno;
    release(trash, claimed);
    if (moveError == EEXIST)
        return std::nullopt;  // taken meanwhile: the next line written supersedes this one
    // The Trash chosen lies on the same device but another mount of it.
    if (moveError == EXDEV)
        return failed(path, noTrashReason(false));
    if (moveError == EBUSY && mountedOn(item))
        return failed(path, mountedThereReason());
    return failed(path, moveError);
}

// Batches hold an open parent folder per item: a few dozen keep a sync's
// cost small beside the moves without holding many descriptors.
constexpr qsizetype batchSize = 64;

} // namespace

TrashMove moveIntoTrash(const OpenedTarget &item, const TrashSlot &slot, const FileRemoval::MoveObserver &observer,
                        const MountReader &mounts, const std::function<void(bool moved)> &aroundMove)
{
    const QString &path = item.path();
    TrashBatch::OpenTrash trash(slot.root);
    if (!trash.isOpen())
        return failed(path, errno);
    const QByteArray info = trashInfoText(slot.infoPath, QDateTime::currentDateTime());
    // Written down before the move, so a record of it outlives a process
    // that dies the moment the item is in the Trash.
    const auto record = [&](const QString &trashPath) { return !observer || observer(path, trashPath); };
    for (int attempt = 1;;) {
        TrashMove failure;
        const auto claimed = claimName(trash, path, info, attempt, record, failure);
        if (!claimed)
            return failure;
        if (auto move = renameClaimed(item, trash, *claimed, observer, mounts, aroundMove))
            return *move;
        attempt = claimed->attempt + 1;
    }
}

// An item in a batch: done already (it stays, with why), or opened with its
// move written down under a name it claims once the records are synced.
struct TrashBatch::Pending {
    QString path;
    std::optional<TrashMove> done;
    std::unique_ptr<OpenedTarget> item;
    std::shared_ptr<OpenTrash> trash;
    QByteArray info;
    Claim claimed;
    std::function<void(bool moved)> aroundMove;
};

TrashBatch::TrashBatch(TrashRun &run, FileRemoval::MoveObserver written, FileRemoval::RecordSync synced,
                       MountReader mounts)
    : m_run(run), m_written(std::move(written)), m_synced(std::move(synced)), m_mounts(std::move(mounts))
{
}

TrashBatch::~TrashBatch() = default;

std::shared_ptr<TrashBatch::OpenTrash> TrashBatch::trashAt(const QString &root)
{
    for (const std::shared_ptr<OpenTrash> &trash : m_trashes)
        if (trash->root == root)
            return trash;
    auto trash = std::make_shared<OpenTrash>(root);
    if (!trash->isOpen())
        return nullptr;
    m_trashes.push_back(trash);
    return trash;
}

bool TrashBatch::refuse(const QString &path, const TrashMove &move)
{
    if (m_stopped)
        return false;
    if (m_pending.empty())
        return m_run.add(path, move) || (m_stopped = true, false);
    m_pending.push_back(std::make_unique<Pending>(Pending{path, move, nullptr, nullptr, {}, {}, {}}));
    return !move.stop || (finish(), false);
}

bool TrashBatch::add(std::unique_ptr<OpenedTarget> item, const TrashSlot &slot,
                     std::function<void(bool moved)> aroundMove)
{
    if (m_stopped)
        return false;
    const QString path = item->path();
    const std::shared_ptr<OpenTrash> trash = trashAt(slot.root);
    if (!trash)
        return refuse(path, failed(path, errno));
    const QByteArray info = trashInfoText(slot.infoPath, QDateTime::currentDateTime());
    TrashMove failure;
    const auto record = [&](const QString &trashPath) { return !m_written || m_written(path, trashPath); };
    const auto chosen = chooseName(*trash, path, 1, record, failure);
    if (!chosen)
        return refuse(path, failure);
    m_pending.push_back(std::make_unique<Pending>(
        Pending{path, std::nullopt, std::move(item), trash, info, *chosen, std::move(aroundMove)}));
    return ++m_waiting < batchSize || finish();
}

// Claimed only now that its record is on the disk: a power cut never
// leaves a claim that no record names.
TrashMove TrashBatch::moveClaimed(Pending &pending)
{
    for (;;) {
        const int error = claim(pending.trash->infoFd, pending.claimed.infoName(), pending.info);
        if (error == 0) {
            if (auto move = renameClaimed(*pending.item, *pending.trash, pending.claimed, m_written, m_mounts,
                                          pending.aroundMove))
                return *move;
        } else if (error != EEXIST) {
            return failed(pending.path, error);
        }
        // Taken meanwhile: another name, written down and synced alone.
        const auto record = [&](const QString &trashPath) {
            return (!m_written || m_written(pending.path, trashPath)) && (!m_synced || m_synced());
        };
        TrashMove failure;
        const auto chosen = chooseName(*pending.trash, pending.path, pending.claimed.attempt + 1, record, failure);
        if (!chosen)
            return failure;
        pending.claimed = *chosen;
    }
}

bool TrashBatch::finish()
{
    // Nothing written down is claimed or moves before it is on the disk.
    const bool synced = m_waiting == 0 || !m_synced || m_synced();
    bool going = !m_stopped;
    for (const std::unique_ptr<Pending> &pending : m_pending) {
        if (!going || (!pending->done && !synced)) {
            pending->done = pending->done.value_or(unrecorded(pending->path));
            if (!going)
                continue;
        }
        const TrashMove move = pending->done ? *pending->done : moveClaimed(*pending);
        pending->done = move;
        going = m_run.add(pending->path, move);
    }
    m_pending.clear();
    m_trashes.clear();
    m_waiting = 0;
    m_stopped = !going;
    return going;
}

TrashRun::TrashRun(FileRemoval::MoveObserver observer, MountReader mounts)
    : m_observer(std::move(observer)), m_mounts(std::move(mounts))
{
    m_outcome.usedTrash = true;
}

TrashRun::~TrashRun()
{
    if (m_watchFd >= 0)
        ::close(m_watchFd);
}

bool TrashRun::add(const QString &path, const TrashMove &move)
{
    if (move.trashPath && isInTrashFiles(*move.trashPath))
        m_outcome.trashed.insert(path, *move.trashPath);
    // Why the run stopped outweighs an earlier error.
    if (!move.error.isEmpty() && (!m_outcome.error || move.stop))
        m_outcome.error = move.error;
    if (!move.warning.isEmpty())
        m_outcome.warnings.insert(path, move.warning);
    if (move.held) {
        if (m_held.empty())
            m_watchFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_held.push_back(move.held);
        if (m_held.size() >= heldLimit)
            settle();
    }
    return !move.stop;
}

RemovalOutcome TrashRun::finish()
{
    settle();
    return m_outcome;
}

void TrashRun::settle()
{
    if (m_held.empty())
        return;
    waitForQuietMounts(m_watchFd);
    if (m_watchFd >= 0)
        ::close(m_watchFd);
    m_watchFd = -1;
    const std::optional<MountTable> now = m_mounts ? m_mounts() : readMountTable();
    for (const std::shared_ptr<HeldFolder> &folder : m_held) {
        if (!folder->reachedBy(now))
            continue;
        const TrashMove back = sendBack(*folder, now.has_value(), m_observer);
        if (!back.trashPath)
            m_outcome.trashed.remove(folder->path);
        if (!back.warning.isEmpty())
            m_outcome.warnings.insert(folder->path, back.warning);
        if (!m_outcome.error)
            m_outcome.error = back.error;
    }
    m_held.clear();
}

} // namespace tidwick
