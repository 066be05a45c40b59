#pragma once

#include <QDBusConnection>
#include <QString>
#include <QUrl>
#include <functional>

namespace tidwick {

// Shows one file or folder, selected, in the desktop's file manager: the
// freedesktop.org FileManager1 `ShowItems` call on `bus`. Where no file
// manager answers it, `openFolder` opens the folder that holds the item.
// Nothing waits for the bus: the answer arrives in the calling thread's event
// loop, which must be running. Checks nothing beforehand, reports nothing.
void revealInFileManager(const QString &path, const QDBusConnection &bus,
                         std::function<bool(const QUrl &)> openFolder);

} // namespace tidwick
