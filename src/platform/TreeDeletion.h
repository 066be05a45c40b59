#pragma once

#include "platform/MountTable.h"
#include "platform/RemovalChecks.h"
#include "platform/RemovalTarget.h"

#include <QString>
#include <optional>

namespace tidwick {

// Deletes a file, a symbolic link (the link itself) or a folder with all it
// holds, once the target is still what was found (see OpenedTarget) and
// may go (see leftAloneReason): a start that is a mount point, a folder
// with anything mounted below it (by the table; `mounts` none: any folder),
// whatever the ignore list keeps, and a folder holding `trash` or the link
// that leads to it (see wayReason) are refused whole. The walk goes by descriptors
// only, never follows a link, never leaves the start folder's device, never
// enters a mount point, and is iterative with a bounded number of open
// folders; whatever it cannot remove stays where it is. Returns the first
// error as a sentence, or nothing when everything went.
// Blocks the calling thread; never call it on the main thread.
std::optional<QString> deleteTree(const RemovalTarget &target, const std::optional<MountTable> &mounts,
                                  const IgnoredFolders &ignored = IgnoredFolders(), const QString &trash = QString());

// The sentence for a path that could not be removed, from an errno value
// or from a reason of our own.
QString removalErrorText(const QString &path, int error, bool toTrash);
QString removalErrorText(const QString &path, const QString &reason, bool toTrash);

} // namespace tidwick
