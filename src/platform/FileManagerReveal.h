#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

namespace tidwick {

// Asks the desktop's file manager to show one file or folder, selected: the
// freedesktop.org FileManager1 `ShowItems` call on `bus`. `answered` gets
// true once a file manager took the call and false when none did (at once
// without a bus). Nothing waits for the bus: the answer arrives in the
// calling thread's event loop, which must be running.
void revealInFileManager(const QString &path, const QDBusConnection &bus, std::function<void(bool)> answered);

} // namespace tidwick
