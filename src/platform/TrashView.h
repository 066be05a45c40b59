#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

namespace tidwick {

// Asks the desktop's file manager (org.freedesktop.FileManager1 on `bus`)
// to show the Trash. Nothing waits: `answered` gets true once a file manager
// took the call and false when none answered, from the calling thread's
// event loop.
void showTrashInFileManager(const QDBusConnection &bus, std::function<void(bool)> answered);

// Where the desktop's lists of URL handlers lie: mimeapps.list in the config
// folders and the applications folders (the user's first), and the
// applications folders that hold desktop entries and mimeinfo.cache.
struct HandlerFolders {
    QStringList configFolders;
    QStringList applicationFolders;

    static HandlerFolders fromEnvironment(const QProcessEnvironment &environment);
};

// Whether an installed application says it opens trash:/// URLs, so that
// handing one to the desktop shows something: a default or added association
// for x-scheme-handler/trash, or an entry listed for it in mimeinfo.cache,
// whose desktop file exists and is not removed again by the user. Reads
// files: not for the main thread.
bool trashHandlerRegistered(const HandlerFolders &folders);

} // namespace tidwick
