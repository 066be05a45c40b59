#pragma once

#include <QString>
#include <optional>

namespace tidwick {

// Deletes a file, a symbolic link (the link itself) or a folder with all it
// holds. The walk never follows a link, never leaves the start folder's
// device, never enters a mount point, and is iterative with a bounded number
// of open folders; whatever it cannot remove stays where it is. Returns the
// first error as a sentence, or nothing when everything went.
// Blocks the calling thread; never call it on the main thread.
std::optional<QString> deleteTree(const QString &path);

// The sentence for a path that could not be removed, from an errno value.
QString removalErrorText(const QString &path, int error, bool toTrash);

} // namespace tidwick
