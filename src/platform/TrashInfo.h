#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace tidwick {

// The pieces of the freedesktop.org Trash that are plain rules.

// The contents of a .trashinfo file: the path percent-encoded byte by byte
// (slashes kept) and the deletion date in local time, without a zone.
QByteArray trashInfoText(const QString &path, const QDateTime &deletedAt);

// The Path entry of a .trashinfo file, decoded; nothing when it has none.
std::optional<QString> trashInfoPath(const QByteArray &text);

// What a power cut leaves of a .trashinfo whose name reached the disk but
// whose text never did: nothing, or NUL bytes where the text was to be.
bool isEmptiedTrashInfo(const QByteArray &text);

// The name an item takes in the Trash on the attempt'th try (1 is the name
// itself): "report.pdf", "report.2.pdf", ".npm.2". Kept short enough for its
// .trashinfo name to fit in one file-name component.
QString trashName(const QString &name, int attempt);

// A shared $topdir/.Trash is used only when it is a real folder (not a
// link) with the sticky bit set.
bool sharedTrashUsable(const struct stat &st);

// Whether a path names an item directly inside a Trash "files" folder.
bool isInTrashFiles(const QString &path);

} // namespace tidwick
