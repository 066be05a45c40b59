#include "platform/FreedesktopTrash.h"

#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/RemovalChecks.h"
#include "platform/TrashInfo.h"
#include "platform/TrashMove.h"
#include "platform/TrashVolumes.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr qint64 maxInfoBytes = 64 * 1024;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A folder of our own: made with mode 0700 when missing, and accepted only
// when it is a real folder (not a link) that belongs to us.
bool ensureOwnFolder(const QString &path, uid_t uid)
{
    if (::mkdir(native(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const auto st = lstatPath(path);
    return st && S_ISDIR(st->st_mode) && st->st_uid == uid;
}

// Every missing folder on the way is made with mode 0700; folders that
// exist are the user's own arrangement and may be links.
bool ensurePrivatePath(const QString &path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (path == QLatin1String("/") || !ensurePrivatePath(parentFolder(path)))
        return false;
    return ::mkdir(native(path).constData(), 0700) == 0 || errno == EEXIST;
}

bool ensureTrashFolders(const QString &root, uid_t uid)
{
    return ensureOwnFolder(root, uid) && ensureOwnFolder(root + QLatin1String("/files"), uid)
           && ensureOwnFolder(root + QLatin1String("/info"), uid);
}

std::optional<QByteArray> readSmallFile(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QByteArray data;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && data.size() < maxInfoBytes)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

// Whether the .trashinfo `name` (in the folder `folderFd`) is one a power
// cut left without its text.
bool leftEmpty(int folderFd, const QByteArray &name)
{
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A whole record shows at its first bytes: every record a history
    // holds is looked at after a start, so that much is read first.
    char head[16];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    std::optional<QByteArray> text;
    if (n >= 0 && isEmptiedTrashInfo(QByteArray::fromRawData(head, n)))
        text = readOpenFile(fd, maxInfoBytes);
    ::close(fd);
    return text && isEmptiedTrashInfo(*text);
}

// Puts `text` in place of the emptied .trashinfo `name` in the info folder
// `infoFd` with one rename, once the text is on the disk, and then the
// rename: a cut leaves the empty file or the whole one. The temporary name
// never ends in .trashinfo, so nobody takes it for a record meanwhile.
bool replaceEmptied(int infoFd, const QByteArray &name, const QByteArray &text)
{
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = '.' + name.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::openat(infoFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    // Text another program wrote there meanwhile stays.
    if (!written || !leftEmpty(infoFd, name)
        || ::renameat(infoFd, temporary.constData(), infoFd, name.constData()) != 0) {
        ::unlinkat(infoFd, temporary.constData(), 0);
        return false;
    }
    return ::fsync(infoFd) == 0;
}

// The top folder a Trash's relative .trashinfo paths start from.
QString topdirOf(const QString &trashRoot)
{
    if (fileName(trashRoot).startsWith(QLatin1String(".Trash-")))
        return parentFolder(trashRoot);
    if (fileName(parentFolder(trashRoot)) == QLatin1String(".Trash"))
        return parentFolder(parentFolder(trashRoot));
    return QString();
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString dataHome, std::function<std::optional<MountTable>()> mounts,
                                   std::function<std::optional<MountTable>()> mountsAnew)
    : m_dataHome(QDir::cleanPath(std::move(dataHome))), m_mounts(std::move(mounts)),
      m_mountsAnew(std::move(mountsAnew)), m_uid(::getuid())
{
}

QString FreedesktopTrash::dataHomeFor(const QString &home)
{
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (configured.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(configured);
    return QDir::cleanPath(home + QLatin1String("/.local/share"));
}

bool FreedesktopTrash::ensureHomeTrash()
{
    return ensurePrivatePath(m_dataHome) && ensureTrashFolders(homeTrash(), m_uid);
}

QString FreedesktopTrash::trashFilesFolder()
{
    ensureHomeTrash();
    return homeTrash() + QLatin1String("/files");
}

RemovalOutcome FreedesktopTrash::moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                                             const MoveObserver &moved, const RecordSync &synced)
{
    const IgnoredFolders ignored(ignoredFolders);
    TrashRun run(moved, m_mountsAnew);
    {
        TrashBatch batch(run, moved, synced, m_mountsAnew);
        // Read again for each item: a mount made during a long sweep counts.
        bool going = true;
        for (qsizetype i = 0; going && i < targets.size(); ++i)
            going = addOne(targets.at(i), m_mounts(), ignored, batch);
        if (going)
            batch.finish();
    }
    RemovalOutcome outcome = run.finish();
    recordVolumes(outcome);
    return outcome;
}

void FreedesktopTrash::recordVolumes(RemovalOutcome &outcome)
{
    QSet<QString> roots;
    for (const QString &trashPath : std::as_const(outcome.trashed))
        if (const QString root = tidwick::trashRootOf(trashPath); root != homeTrash())
            roots.insert(root);
    if (roots.isEmpty())
        return;
    const auto mounts = m_mounts();
    for (const QString &root : std::as_const(roots))
        if (const auto identity = mounts ? volumeIdentity(root, *mounts) : std::nullopt)
            outcome.volumes.insert(root, *identity);
}

RemovalOutcome FreedesktopTrash::deletePermanently(const QList<RemovalTarget> &targets,
                                                   const QStringList &ignoredFolders)
{
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    const IgnoredFolders ignored(ignoredFolders);
    for (const RemovalTarget &item : targets) {
        const auto error = deleteTree(item, m_mounts(), ignored, homeTrash());
        if (error && !outcome.error)
            outcome.error = error;
    }
    return outcome;
}

bool FreedesktopTrash::addOne(const RemovalTarget &item, const std::optional<MountTable> &mounts,
                              const IgnoredFolders &ignored, TrashBatch &batch)
{
    const MountTable table = mounts.value_or(MountTable());
    auto opened = std::make_unique<OpenedTarget>(item, table, true);
    if (!opened->isOpen())
        return batch.refuse(opened->path(), {std::nullopt, opened->error()});
    if (auto reason = leftAloneReason(*opened, mounts, ignored, true))
        return batch.refuse(opened->path(), {std::nullopt, *reason});
    if (auto reason = wayReason(*opened, homeTrash(), true))
        return batch.refuse(opened->path(), {std::nullopt, *reason});
    QString reason;
    const auto slot = slotFor(*opened, table, reason);
    if (!slot)
        return batch.refuse(opened->path(), {std::nullopt, removalErrorText(opened->path(), reason, true)});
    return batch.add(std::move(opened), *slot);
}

std::optional<TrashSlot> FreedesktopTrash::slotFor(const OpenedTarget &item, const MountTable &mounts,
                                                   QString &reason)
{
    struct stat files;
    if (ensureHomeTrash()
        && ::stat(native(homeTrash() + QLatin1String("/files")).constData(), &files) == 0
        && files.st_dev == item.status().st_dev)
        return TrashSlot{homeTrash(), item.path()};
    return topdirSlot(item, mounts, reason);
}

std::optional<TrashSlot> FreedesktopTrash::topdirSlot(const OpenedTarget &item, const MountTable &mounts,
                                                      QString &reason)
{
    reason = noTrashReason(false);
    const QString realParent = item.realParent();
    const auto mount = mounts.holding(native(realParent).toStdString());
    struct stat top;
    if (!mount || ::lstat(mount->path.c_str(), &top) != 0)
        return std::nullopt;
    // A subvolume has a device of its own without being mounted: its items
    // can go neither to the home Trash nor to the one at the mount's top.
    if (top.st_dev != item.status().st_dev) {
        reason = noTrashReason(hasSubvolumes(item.parentFd()));
        return std::nullopt;
    }
    const QString topdir = QFile::decodeName(QByteArray::fromStdString(mount->path));
    const QString real = joinedPath(realParent, QFile::decodeName(item.name()));
    const QString relative = topdir == QLatin1String("/") ? real.mid(1) : real.mid(topdir.size() + 1);
    const QString uid = QString::number(m_uid);

    const QString shared = joinedPath(topdir, QStringLiteral(".Trash"));
    if (const auto sharedStat = lstatPath(shared); sharedStat && sharedTrashUsable(*sharedStat)) {
        const QString root = shared + QLatin1Char('/') + uid;
        if (ensureTrashFolders(root, m_uid))
            return TrashSlot{root, relative};
    }
    const QString own = joinedPath(topdir, QStringLiteral(".Trash-") + uid);
    if (ensureTrashFolders(own, m_uid))
        return TrashSlot{own, relative};
    return std::nullopt;
}

std::optional<QString> FreedesktopTrash::trashRootOf(const QString &trashPath)
{
    const QString files = parentFolder(trashPath);
    const QString root = parentFolder(files);
    const QString uid = QString::number(m_uid);
    QString topdir;
    if (fileName(root) == QLatin1String(".Trash-") + uid) {
        topdir = parentFolder(root);
    } else if (fileName(root) == uid && fileName(parentFolder(root)) == QLatin1String(".Trash")) {
        const auto shared = lstatPath(parentFolder(root));
        if (shared && sharedTrashUsable(*shared))
            topdir = parentFolder(parentFolder(root));
    }
    const std::string top = native(topdir).toStdString();
    const auto mounts = topdir.isEmpty() ? std::nullopt : m_mounts();
    const auto mount = mounts ? mounts->holding(top) : std::nullopt;
    if (root != homeTrash() && !(mount && mount->path == top))
        return std::nullopt;
    for (const QString &folder : {root, files, root + QLatin1String("/info")}) {
        const auto st = lstatPath(folder);
        if (!st || !S_ISDIR(st->st_mode) || st->st_uid != m_uid)
            return std::nullopt;
    }
    return root;
}

std::optional<QString> FreedesktopTrash::recordedPlace(const QString &trashRoot, const QString &name,
                                                      QString &infoFile)
{
    infoFile = trashRoot + QLatin1String("/info/") + name + QLatin1String(".trashinfo");
    const auto text = readSmallFile(infoFile);
    const auto recorded = text ? trashInfoPath(*text) : std::nullopt;
    if (!recorded)
        return std::nullopt;
    QString claimed = QDir::cleanPath(*recorded);
    if (!claimed.startsWith(QLatin1Char('/'))) {
        const QString topdir = topdirOf(trashRoot);
        if (topdir.isEmpty())
            return std::nullopt;
        claimed = QDir::cleanPath(joinedPath(topdir, claimed));
    }
    return claimed;
}

bool FreedesktopTrash::namesPlace(const QString &trashRoot, const QString &name, const QString &originalPath,
                                  QString &infoFile)
{
    const auto claimed = recordedPlace(trashRoot, name, infoFile);
    return claimed && (*claimed == originalPath || *claimed == resolvedPath(originalPath));
}

bool FreedesktopTrash::cameThroughLostLink(const QString &trashRoot, const QString &claimed, const QString &original)
{
    // Only a Trash at a mount's top records a place on its own file system
    // that a link elsewhere led to, and only the same item's name is it.
    if (trashRoot == homeTrash() || topdirOf(trashRoot).isEmpty() || fileName(claimed) != fileName(original))
        return false;
    const auto top = lstatPath(topdirOf(trashRoot));
    const auto there = lstatPath(parentFolder(claimed));
    if (!top || !there || there->st_dev != top->st_dev || !S_ISDIR(there->st_mode))
        return false;
    // The old way no longer leads onto that file system: a link on it was
    // removed, or leads elsewhere now.
    struct stat now;
    return ::stat(native(parentFolder(original)).constData(), &now) != 0 || now.st_dev != top->st_dev;
}

bool FreedesktopTrash::holds(const QString &trashPath, const QString &originalPath)
{
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)))
        return false;
    const QString trash = QDir::cleanPath(trashPath);
    const auto root = isInTrashFiles(trash) && exists(trash) ? trashRootOf(trash) : std::nullopt;
    QString infoFile;
    return root && namesPlace(*root, fileName(trash), QDir::cleanPath(originalPath), infoFile);
}

void FreedesktopTrash::forgetUnmoved(const QString &trashPath, const QString &originalPath)
{
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)))
        return;
    const QString trash = QDir::cleanPath(trashPath);
    struct stat st;
    if (!isInTrashFiles(trash) || ::lstat(native(trash).constData(), &st) == 0 || errno != ENOENT)
        return;  // something is there, or nobody can tell
    const auto root = trashRootOf(trash);
    if (!root)
        return;
    // Killed as it claimed the name, before writing it, or cut off as the
    // power went: empty, and named in the record.
    QString infoFile = *root + QLatin1String("/info/") + fileName(trash) + QLatin1String(".trashinfo");
    if (leftEmpty(AT_FDCWD, native(infoFile))
        || namesPlace(*root, fileName(trash), QDir::cleanPath(originalPath), infoFile))
        ::unlink(native(infoFile).constData());
}

QString FreedesktopTrash::placeToRecord(const QString &trashRoot, const QString &original) const
{
    const QString topdir = trashRoot == homeTrash() ? QString() : topdirOf(trashRoot);
    if (topdir.isEmpty())
        return original;
    // Relative to the top folder, by the item's real place, as a move there writes it.
    const QString prefix = topdir == QLatin1String("/") ? topdir : topdir + QLatin1Char('/');
    for (const QString &place : {joinedPath(resolvedPath(parentFolder(original)), fileName(original)), original})
        if (place.startsWith(prefix) && place.size() > prefix.size())
            return place.mid(prefix.size());
    return original;
}

bool FreedesktopTrash::rewriteEmptiedRecord(const QString &trashPath, const QString &originalPath,
                                            const QDateTime &deletedAt)
{
    // A path holding NUL would name a shorter one once handed to the system.
    const QString trash = QDir::cleanPath(trashPath);
    const QString original = QDir::cleanPath(originalPath);
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)) || !isInTrashFiles(trash)
        || !original.startsWith(QLatin1Char('/')) || original == QLatin1String("/"))
        return false;
    const QByteArray name = native(fileName(trash)) + ".trashinfo";
    // The record first: it is whole nearly always, and looking costs one open.
    if (!leftEmpty(AT_FDCWD, native(parentFolder(parentFolder(trash)) + QLatin1String("/info/")) + name)
        || !exists(trash))
        return false;
    const auto root = trashRootOf(trash);
    const int infoFd = root ? ::open(native(*root + QLatin1String("/info")).constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                            : -1;
    if (infoFd < 0)
        return false;
    const bool rewritten = replaceEmptied(infoFd, name, trashInfoText(placeToRecord(*root, original), deletedAt));
    ::close(infoFd);
    return rewritten;
}

PutBackResult FreedesktopTrash::putBack(const QString &trashPath, const QString &originalPath)
{
    // A stored path holding NUL would name a shorter one once handed to the system.
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)))
        return PutBackResult::failed;
    const QString trash = QDir::cleanPath(trashPath);
    QString original = QDir::cleanPath(originalPath);
    if (!isInTrashFiles(trash) || !exists(trash))
        return PutBackResult::notInTrash;
    if (!original.startsWith(QLatin1Char('/')) || original == QLatin1String("/"))
        return PutBackResult::failed;
    // Only out of a real Trash, and only an item whose .trashinfo names this
    // very place: a history can be edited, the Trash reuses freed names.
    const auto root = trashRootOf(trash);
    if (!root)
        return PutBackResult::notInTrash;
    QString infoFile;
    const auto claimed = recordedPlace(*root, fileName(trash), infoFile);
    if (!claimed) {
        // A file system mounted on info/ hides the records below it.
        const auto mounts = m_mounts();
        return mounts && mounts->isMountPoint(native(resolvedPath(*root + QLatin1String("/info"))).toStdString())
                   ? PutBackResult::infoCovered
                   : PutBackResult::noRecord;
    }
    if (*claimed != original && *claimed != resolvedPath(original)) {
        if (!cameThroughLostLink(*root, *claimed, original))
            return PutBackResult::recordedElsewhere;
        // The way there is gone; its own file system's place is not.
        original = *claimed;
    }
    if (exists(original))
        return PutBackResult::inTheWay;
    if (!QDir().mkpath(parentFolder(original)))
        return PutBackResult::failed;
    if (::renameat2(AT_FDCWD, native(trash).constData(), AT_FDCWD, native(original).constData(),
                    RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? PutBackResult::inTheWay : PutBackResult::failed;
    ::unlink(native(infoFile).constData());
    return PutBackResult::restored;
}

} // namespace tidwick
