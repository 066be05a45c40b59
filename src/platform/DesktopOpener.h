#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tidwick {

// The desktop's own opener of files, folders and URLs: xdg-open, else
// `gio open`. Starting it tells nothing (it prints "no method available"
// and exits 3 where nothing is registered); its exit status does.
struct DesktopOpener {
    QString program;        // absolute path; empty where the desktop has none
    QStringList arguments;  // before the URL

    // Looks for the opener along `searchPath` (PATH's form); reads the disk.
    static DesktopOpener find(const QString &searchPath);
};

// Hands `url` to the opener and answers whether something took it: the
// opener exited with status 0, or it still runs after `settleSeconds`
// (it shows the item itself, or waits on the program that does). The opener
// runs in a session of its own with no descriptor of ours but /dev/null on
// 0, 1 and 2, so what it starts outlives us and holds nothing of ours.
// Blocks the calling thread for up to `settleSeconds`: never call it on the
// main thread.
bool openWithDesktop(const DesktopOpener &opener, const QUrl &url, double settleSeconds);

} // namespace tidwick
