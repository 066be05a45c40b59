#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace tidwick {

// Link-safe questions about a path: none of them follows a symbolic link.
std::optional<struct stat> lstatPath(const QString &path);
bool exists(const QString &path);
bool isDirectory(const QString &path);  // a real folder, not a link to one
bool isSymlink(const QString &path);
bool isRegularFile(const QString &path);
bool isExecutableFile(const QString &path);  // regular (links followed) and executable

// A folder that the Finder shows as one document (".app", ".xcarchive"...).
bool isPackage(const QString &path);
bool hasPackageExtension(const QString &name);
// The same test on a file name as the file system spells it, for walks
// that must not allocate per entry.
bool hasPackageExtension(std::string_view name);

// Whether a file name as the file system spells it comes back unchanged
// from decodeName then encodeName. Only such a name may become a path that
// is shown, offered or removed: any other would name a different file.
bool isFaithfulName(std::string_view name);

// A file-system time stamp as a UTC date (millisecond precision).
QDateTime dateFromTimestamp(qint64 seconds, qint64 nanoseconds);
QDateTime modificationDate(const struct stat &st);
qint64 allocatedBytes(const struct stat &st);
// Whether a statx answer marks its object as the root of a mount (a bind
// mount of a folder of the same file system too); false where the kernel
// doesn't say.
bool isMountRootStatus(const struct statx &sx);

// "~" for the home folder and "~/..." below it; a sibling such as
// /home/ann2 is not under /home/ann.
QString abbreviatedPath(const QString &path, const QString &home);

// The path the kernel knows for an open descriptor, links resolved; empty
// when it cannot tell (no /proc).
QString descriptorPath(int fd);

// The last path component, and the name without its extension.
QString fileName(const QString &path);
QString pathExtension(const QString &path);

// The folder holding a path ("/" for a name at the root), and a name
// joined to a folder, both by text alone.
QString parentFolder(const QString &path);
QString joinedPath(const QString &folder, const QString &name);

// The path with every link on it resolved, as realpath(3) gives it; none
// when some part of it is missing. Unlike the questions above, it follows links.
std::optional<QString> realPath(const QString &path);

} // namespace tidwick
