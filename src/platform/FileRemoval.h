#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// What one removal did: every path that went to the Trash, with the path
// it has there, and the first error met. A path that did not move is simply
// not in `trashed`; callers decide what is gone by looking at the disk.
struct RemovalOutcome {
    QMap<QString, QString> trashed;
    std::optional<QString> error;
    bool usedTrash = true;  // false when the paths were deleted outright
};

// Moves paths to the Trash or deletes them. A path that is a symbolic link
// is removed as the link, never through it. Blocks the calling thread;
// never call it on the main thread.
class FileRemoval
{
public:
    virtual ~FileRemoval() = default;
    virtual RemovalOutcome moveToTrash(const QStringList &paths) = 0;
    virtual RemovalOutcome deletePermanently(const QStringList &paths) = 0;
};

} // namespace tidwick
