#pragma once

#include "model/StorageNode.h"
#include "platform/Environment.h"

#include <QSet>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

// What the scanner asks about each child of a listed folder.
struct StorageValues {
    bool isDirectory = false;
    bool isPackage = false;
    bool isSymbolicLink = false;
    bool isVolume = false;  // a mount point
    std::optional<qint64> allocatedSize;
};

// One classified child: a folder to descend into, a package measured whole,
// or a finished file node.
struct StorageEntry {
    enum class Kind { folder, bundle, item };
    Kind kind = Kind::item;
    QString path;
    StorageNode node;  // for items
};

// Links, mount points and excluded paths give no entry: their space is
// counted nowhere. A child without values is a file of 0 bytes.
std::optional<StorageEntry> storageEntry(const QString &path, const std::optional<StorageValues> &values,
                                         const QSet<QString> &excluded);

// /Users, /Applications, /Library and /opt under the system root, those that
// exist. Where there is no /Users (Linux), the folder holding the home
// stands in for it, unless that is "/" itself.
QStringList storageRoots(const Environment &env);

// The home folders that macOS guards with privacy permissions.
QSet<QString> protectedHomeFolders(const Environment &env);

// The folded tree of a root. Folders are walked in parallel on the shared
// work pool; children keep the order the folders list them in, so the same
// disk gives the same tree. A cancelled scan returns promptly with what it
// had measured.
StorageNode scanStorageTree(const QString &root, const QSet<QString> &excluded, std::stop_token stop = {});

// A folder node showing at most 24 children of at least 1 % of its size,
// largest first, then "Other items"; folders under 10,000,000 bytes, or
// without such a child, show none.
StorageNode foldChildren(const QString &name, const std::optional<QString> &url, QList<StorageNode> children);

inline constexpr qint64 storageLeafLimit = 9'999'999;
inline constexpr int storageMaxChildren = 24;

} // namespace tidwick
