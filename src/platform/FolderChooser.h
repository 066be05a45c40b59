#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tidwick {

// What a folder chooser shows: several folders can be chosen at once, files
// and new folders cannot.
struct FolderChoice {
    QString message;      // what the choice is for, the chooser's title
    QString acceptLabel;  // the confirm button's title
    QString startFolder;  // absolute path of the folder it opens in
};

// The chosen folders (file URLs or paths), or none when the user cancelled.
using FolderAnswer = std::function<void(std::optional<QStringList>)>;

// Asks the XDG desktop portal's FileChooser on `bus` for folders and never
// waits: `answer` runs in the calling thread's event loop when the portal's
// Response signal comes, which may be long after (the user is choosing).
// Where no portal takes the call (none on the bus, or one too old to choose
// folders), `noPortal` runs instead and `answer` never does.
void chooseFoldersThroughPortal(const QDBusConnection &bus, const FolderChoice &choice, FolderAnswer answer,
                                std::function<void()> noPortal);

} // namespace tidwick
