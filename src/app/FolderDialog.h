#pragma once

#include "platform/FolderChooser.h"

namespace tidwick {

// Qt's own file dialog choosing folders, several at once, for desktops
// without a portal. Shown without waiting; `answer` gets the chosen folders
// when it closes with "Ignore", none when it is cancelled.
void showFolderDialog(const FolderChoice &choice, FolderAnswer answer);

// The desktop's folder chooser: the portal where it answers, else Qt's dialog.
void chooseFolders(const FolderChoice &choice, FolderAnswer answer);

} // namespace tidwick
