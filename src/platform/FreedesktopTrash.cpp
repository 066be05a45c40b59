#include "platform/FreedesktopTrash.h"

#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/TrashInfo.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Names tried in one Trash before a move gives up.
constexpr int maxNameAttempts = 10'000;
constexpr qint64 maxInfoBytes = 64 * 1024;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString joined(const QString &folder, const QString &name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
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
    if (path == QLatin1String("/") || !ensurePrivatePath(parentOf(path)))
        return false;
    return ::mkdir(native(path).constData(), 0700) == 0 || errno == EEXIST;
}

bool ensureTrashFolders(const QString &root, uid_t uid)
{
    return ensureOwnFolder(root, uid) && ensureOwnFolder(root + QLatin1String("/files"), uid)
           && ensureOwnFolder(root + QLatin1String("/info"), uid);
}

std::optional<QString> realPathOf(const QString &path)
{
    char *resolved = ::realpath(native(path).constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

// The real path of the deepest folder that exists, with the rest appended.
QString resolvedPath(const QString &path)
{
    QString existing = path;
    QString rest;
    while (existing != QLatin1String("/")) {
        if (const auto real = realPathOf(existing))
            return rest.isEmpty() ? *real : joined(*real, rest);
        rest = rest.isEmpty() ? fileName(existing) : fileName(existing) + QLatin1Char('/') + rest;
        existing = parentOf(existing);
    }
    return path;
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

// The top folder a Trash's relative .trashinfo paths start from.
QString topdirOf(const QString &trashRoot)
{
    if (fileName(trashRoot).startsWith(QLatin1String(".Trash-")))
        return parentOf(trashRoot);
    if (fileName(parentOf(trashRoot)) == QLatin1String(".Trash"))
        return parentOf(parentOf(trashRoot));
    return QString();
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString dataHome, std::function<std::optional<MountTable>()> mounts)
    : m_dataHome(QDir::cleanPath(std::move(dataHome))), m_mounts(std::move(mounts)), m_uid(::getuid())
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

RemovalOutcome FreedesktopTrash::moveToTrash(const QList<RemovalTarget> &targets, const MoveObserver &moved)
{
    RemovalOutcome outcome;
    outcome.usedTrash = true;
    for (const RemovalTarget &item : targets) {
        QString error;
        const QString clean = QDir::cleanPath(item.path);
        // Read again for each item: a mount made during a long sweep counts.
        if (const auto target = moveOne(item, m_mounts().value_or(MountTable()), error, moved); target && isInTrashFiles(*target))
            outcome.trashed.insert(clean, *target);
        else if (!outcome.error)
            outcome.error = error;
    }
    return outcome;
}

RemovalOutcome FreedesktopTrash::deletePermanently(const QList<RemovalTarget> &targets)
{
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    for (const RemovalTarget &item : targets) {
        const auto error = deleteTree(item, m_mounts().value_or(MountTable()));
        if (error && !outcome.error)
            outcome.error = error;
    }
    return outcome;
}

std::optional<QString> FreedesktopTrash::moveOne(const RemovalTarget &item, const MountTable &mounts,
                                                 QString &error, const MoveObserver &moved)
{
    const OpenedTarget opened(item, mounts, true);
    if (!opened.isOpen()) {
        error = opened.error();
        return std::nullopt;
    }
    if (const auto refusal = mountInsideRefusal(opened, mounts, true)) {
        error = *refusal;
        return std::nullopt;
    }
    const QString &path = opened.path();
    const auto fail = [&](int code) {
        error = removalErrorText(path, code, true);
        return std::optional<QString>();
    };
    QString reason;
    const auto target = targetFor(opened, mounts, reason);
    if (!target) {
        error = removalErrorText(path, reason, true);
        return std::nullopt;
    }
    const QByteArray info = trashInfoText(target->infoPath, QDateTime::currentDateTime());
    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt) {
        const QString name = trashName(fileName(path), attempt);
        const QString infoFile = target->root + QLatin1String("/info/") + name + QLatin1String(".trashinfo");
        // The .trashinfo claims the name before the item arrives, so no
        // other program can take it meanwhile.
        const int fd = ::open(native(infoFile).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(errno);
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(native(infoFile).constData());
            return fail(writeError);
        }
        const QString destination = target->root + QLatin1String("/files/") + name;
        // Told before the move, so a record of it is written even if this
        // process dies the moment the item is in the Trash.
        if (moved)
            moved(QDir::cleanPath(item.path), destination);
        if (::renameat2(opened.parentFd(), opened.name().constData(), AT_FDCWD,
                        native(destination).constData(), RENAME_NOREPLACE) == 0)
            return destination;
        const int moveError = errno;
        ::unlink(native(infoFile).constData());
        // The Trash chosen lies on the same device but another mount of it.
        if (moveError == EXDEV) {
            error = removalErrorText(path, noTrashReason(false), true);
            return std::nullopt;
        }
        if (moveError != EEXIST)
            return fail(moveError);
    }
    return fail(EEXIST);
}

std::optional<FreedesktopTrash::Target> FreedesktopTrash::targetFor(const OpenedTarget &item,
                                                                    const MountTable &mounts, QString &reason)
{
    struct stat files;
    if (ensureHomeTrash()
        && ::stat(native(homeTrash() + QLatin1String("/files")).constData(), &files) == 0
        && files.st_dev == item.status().st_dev)
        return Target{homeTrash(), item.path()};
    return topdirTarget(item, mounts, reason);
}

std::optional<FreedesktopTrash::Target> FreedesktopTrash::topdirTarget(const OpenedTarget &item,
                                                                       const MountTable &mounts, QString &reason)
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
    const QString real = joined(realParent, QFile::decodeName(item.name()));
    const QString relative = topdir == QLatin1String("/") ? real.mid(1) : real.mid(topdir.size() + 1);
    const QString uid = QString::number(m_uid);

    const QString shared = joined(topdir, QStringLiteral(".Trash"));
    if (const auto sharedStat = lstatPath(shared); sharedStat && sharedTrashUsable(*sharedStat)) {
        const QString root = shared + QLatin1Char('/') + uid;
        if (ensureTrashFolders(root, m_uid))
            return Target{root, relative};
    }
    const QString own = joined(topdir, QStringLiteral(".Trash-") + uid);
    if (ensureTrashFolders(own, m_uid))
        return Target{own, relative};
    return std::nullopt;
}

std::optional<QString> FreedesktopTrash::trashRootOf(const QString &trashPath)
{
    const QString files = parentOf(trashPath);
    const QString root = parentOf(files);
    const QString uid = QString::number(m_uid);
    QString topdir;
    if (fileName(root) == QLatin1String(".Trash-") + uid) {
        topdir = parentOf(root);
    } else if (fileName(root) == uid && fileName(parentOf(root)) == QLatin1String(".Trash")) {
        const auto shared = lstatPath(parentOf(root));
        if (shared && sharedTrashUsable(*shared))
            topdir = parentOf(parentOf(root));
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

bool FreedesktopTrash::namesPlace(const QString &trashRoot, const QString &name, const QString &originalPath,
                                  QString &infoFile)
{
    infoFile = trashRoot + QLatin1String("/info/") + name + QLatin1String(".trashinfo");
    const auto text = readSmallFile(infoFile);
    const auto recorded = text ? trashInfoPath(*text) : std::nullopt;
    if (!recorded)
        return false;
    QString claimed = QDir::cleanPath(*recorded);
    if (!claimed.startsWith(QLatin1Char('/'))) {
        const QString topdir = topdirOf(trashRoot);
        if (topdir.isEmpty())
            return false;
        claimed = QDir::cleanPath(joined(topdir, claimed));
    }
    return claimed == originalPath || claimed == resolvedPath(originalPath);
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

PutBackResult FreedesktopTrash::putBack(const QString &trashPath, const QString &originalPath)
{
    // A stored path holding NUL would name a shorter one once handed to the system.
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)))
        return PutBackResult::failed;
    const QString trash = QDir::cleanPath(trashPath);
    const QString original = QDir::cleanPath(originalPath);
    if (!isInTrashFiles(trash) || !exists(trash))
        return PutBackResult::notInTrash;
    if (!original.startsWith(QLatin1Char('/')) || original == QLatin1String("/"))
        return PutBackResult::failed;
    // Only out of a real Trash, and only an item whose .trashinfo names this
    // very place: a history can be edited, the Trash reuses freed names.
    const auto root = trashRootOf(trash);
    QString infoFile;
    if (!root || !namesPlace(*root, fileName(trash), original, infoFile))
        return PutBackResult::notInTrash;
    if (exists(original))
        return PutBackResult::inTheWay;
    if (!QDir().mkpath(parentOf(original)))
        return PutBackResult::failed;
    if (::renameat2(AT_FDCWD, native(trash).constData(), AT_FDCWD, native(original).constData(),
                    RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? PutBackResult::inTheWay : PutBackResult::failed;
    ::unlink(native(infoFile).constData());
    return PutBackResult::restored;
}

} // namespace tidwick
