/*
 * Path questions and path text helpers over POSIX calls. The status tests all go through
 * lstatPath, so none follows a symbolic link; isExecutableFile and realPath do follow links.
 * Package detection pairs a lower-cased extension match against one table with a real-folder test.
 * The string_view overload repeats that match without building a QString. The path helpers work on
 * text alone, splitting at the last '/' and, for extensions, the last '.' of the last component.
 */
#include "platform/FileInfo.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <array>
#include <unistd.h>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace tidwick {

namespace {

// Folder extensions that make a folder a package. Frameworks and
// localisation folders are bundles the Finder opens like any folder.
constexpr std::array packageExtensions{
    "app",        "appex",     "bundle",   "plugin",    "kext",
    "xcarchive",  "xcodeproj", "xcworkspace", "playground", "photoslibrary",
    "musiclibrary", "tvlibrary", "fcpbundle", "logicx", "band",  "rtfd",
    "pages",      "numbers",   "key",      "prefpane",  "qlgenerator", "mdimporter",
    "saver",      "wdgt",      "component", "vst",      "vst3",      "mpkg",
    "pkg",        "docset",   "scptd",     "xpc",       "dext",
    "imovielibrary", "fcpxbundle", "pvm",   "vmwarevm",  "utm",       "sparsebundle",
};

} // namespace

// An empty path is refused before the call, and any lstat failure (missing path, no permission)
// also gives none, so callers cannot tell those cases apart.
std::optional<struct stat> lstatPath(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

bool exists(const QString &path)
{
    return lstatPath(path).has_value();
}

bool isDirectory(const QString &path)
{
    const auto st = lstatPath(path);
    return st && S_ISDIR(st->st_mode);
}

bool isSymlink(const QString &path)
{
    const auto st = lstatPath(path);
    return st && S_ISLNK(st->st_mode);
}

bool isRegularFile(const QString &path)
{
    const auto st = lstatPath(path);
    return st && S_ISREG(st->st_mode);
}

// Uses stat, not lstat, so a link to an executable regular file counts; access checks X_OK for the
// real user and group.
bool isExecutableFile(const QString &path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    return !path.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)
           && ::access(native.constData(), X_OK) == 0;
}

bool hasPackageExtension(const QString &name)
{
    const QString ext = pathExtension(name).toLower();
    if (ext.isEmpty())
        return false;
    for (const char *candidate : packageExtensions)
        if (ext == QLatin1String(candidate))
            return true;
    return false;
}

// Agrees with the QString overload: no dot, a leading dot (".app") or a trailing dot gives false.
// Only ASCII capitals are lowered, so "Foo.APP" matches because the table is all lower case.
bool hasPackageExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return false;
    const std::string_view ext = name.substr(dot + 1);
    for (const char *candidate : packageExtensions) {
        const std::string_view known(candidate);
        if (known.size() == ext.size()
            && std::equal(ext.begin(), ext.end(), known.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
               }))
            return true;
    }
    return false;
}

bool isFaithfulName(std::string_view name)
{
    // Pure ASCII names pass without the round trip; any other name must decode and re-encode to
    // the same bytes.
    if (std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return true;
    const QByteArray raw = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

bool isPackage(const QString &path)
{
    return hasPackageExtension(path) && isDirectory(path);
}

QDateTime dateFromTimestamp(qint64 seconds, qint64 nanoseconds)
{
    // Nanoseconds are cut to whole milliseconds: 5 s and 1 999 999 ns give 5001 ms.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1'000'000, Qt::UTC);
}

QDateTime modificationDate(const struct stat &st)
{
    return dateFromTimestamp(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

qint64 allocatedBytes(const struct stat &st)
{
    // st_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096
    // bytes.
    return qint64(st.st_blocks) * 512;
}

bool isMountRootStatus(const struct statx &sx)
{
    // The mask says whether the kernel reported the bit at all; without it the attribute bit means
    // nothing.
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

QString abbreviatedPath(const QString &path, const QString &home)
{
    // A home of "/" would turn every path into "~...", so it abbreviates nothing.
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // Checking the character after the prefix keeps /home/ann2 from becoming "~2"; the path is
    // longer than home here, so at() is in range.
    if (path.startsWith(home) && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString descriptorPath(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    // readlink adds no NUL, and a result that fills the buffer may be cut; a target not starting
    // with '/' is no file path. All of these give empty.
    if (length <= 0 || std::size_t(length) >= sizeof target || target[0] != '/')
        return {};
    return QFile::decodeName(QByteArray(target, length));
}

QString fileName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString parentFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/etc" gives "/" because the slash is at 0, and a name with no slash also gives "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString joinedPath(const QString &folder, const QString &name)
{
    // Avoids a double slash at the root: ("/", "etc") gives "/etc", ("/home", "a") gives
    // "/home/a".
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

std::optional<QString> realPath(const QString &path)
{
    // With a null buffer realpath allocates the result, which is freed once it has been decoded.
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

QString pathExtension(const QString &path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is no extension: ".bashrc" gives empty, and "a.tar.gz" gives "gz".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

} // namespace tidwick
