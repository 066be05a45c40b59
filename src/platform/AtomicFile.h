#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace tidwick {

// Whole-file reads and writes for the files the application keeps for
// itself (settings, history).

// Makes `folder` and the missing folders above it (mode 0700); false when
// something other than a folder stands in the way.
bool makeFolders(const QString &folder);

// Where the application keeps files of its own: `folder`, made when missing
// (mode 0700), or where a link there leads when that is a folder of the
// user's own: theirs, and no one else may write to it (they could swap or
// plant files in it). Else `path` is empty and `problem` says why, as the
// end of a sentence that names `folder`.
struct OwnFolder {
    QString path;
    QString problem;
};
OwnFolder ownFolder(const QString &folder);

// Every byte, retrying short writes.
bool writeAll(int fd, QByteArrayView data);

// Replaces the file at `path` with `data` in one rename once the bytes are
// on disk, so a crash leaves the old file or the new one, never half of
// one; makes missing folders above it (mode 0700). Refuses when something
// other than a plain file stands at `path`. The new file has mode 0600.
bool replaceFile(const QString &path, QByteArrayView data);

// The contents of a regular file of at most `maxBytes`, opened without
// blocking (a FIFO must not hang anyone). A link is not followed.
std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes);

// The same from a descriptor already open on a regular file.
std::optional<QByteArray> readOpenFile(int fd, qint64 maxBytes);

// A file read as readOwnFile reads it, into memory of this process's own
// (never a mapping of the file: one cut short or rewritten in place by
// another program would take the reader down or change under it). `bytes`
// stay valid while a copy of `keeper` lives.
struct OwnedBytes {
    QByteArrayView bytes;
    std::shared_ptr<const void> keeper;
};
std::optional<OwnedBytes> readOwnFileShared(const QString &path, qint64 maxBytes);
std::optional<OwnedBytes> readOpenFileShared(int fd, qint64 maxBytes);

// Makes what was renamed into `folder` survive a power cut.
bool syncFolder(const QString &folder);

} // namespace tidwick
