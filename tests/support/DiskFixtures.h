#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tidwick::testing {

// A file of `bytes` bytes whose blocks are reserved without writing them,
// so fixtures can hold files of hundreds of megabytes cheaply. Parent
// folders are created. Returns the path.
QString allocateFile(const QString &path, qint64 bytes);

// Another name for the file at `existing` (a hard link); false when it could not be made.
bool makeHardLink(const QString &existing, const QString &link);

// A symbolic link at `path` to the absolute `target`, its text padded with
// leading slashes so that the link takes a block of its own: its allocated
// size then tells the link from an empty file. Parent folders are created.
QString makeBulkySymlink(const QString &path, const QString &target);

// The text of a file, or "<missing>".
QByteArray fileText(const QString &path);

// Names in a folder, hidden ones too, sorted.
QStringList folderEntries(const QString &folder);

// Empties a Trash files folder the way file managers do: each entry is
// removed with all it holds, mounts inside it included.
void emptyAsAFileManagerWould(const QString &files);

// The names in a folder in the order the file system lists them.
QStringList listingOrder(const QString &folder);

// A file or folder named by raw bytes (names that are not valid UTF-8 have
// no QString), inside `folder`. A file of `bytes` bytes has its blocks
// reserved; returns its allocated size, or -1 when it could not be made.
qint64 allocateRawNamed(const QString &folder, const QByteArray &name, qint64 bytes,
                        const std::optional<QDateTime> &modified = std::nullopt);
bool makeRawNamedFolder(const QString &folder, const QByteArray &name);

// `depth` folders named `name`, each inside the one before, below `base`,
// made with mkdirat so that no path ever grows long. `eachLevel` runs with
// every level's descriptor and number (1 is directly in `base`), to put
// files or other folders there. False when a level could not be made.
bool makeFolderChain(const QString &base, const QByteArray &name, int depth,
                     const std::function<void(int fd, int level)> &eachLevel = {});
// Removes such a chain with all it holds, however deep, one level at a
// time and without long paths. Other folders in a level may hold only files.
void removeFolderChain(const QString &base, const QByteArray &name);

// Removes a folder and all it holds, by raw names (which Qt cannot always
// spell) and without following links, up to 200 levels deep.
void removeTree(const QString &path);

// A file of `bytes` bytes at `name` in the open folder `dirFd`, blocks
// reserved, with the modification date given. Returns its allocated size.
qint64 allocateAt(int dirFd, const char *name, qint64 bytes, const std::optional<QDateTime> &modified = std::nullopt);

} // namespace tidwick::testing
