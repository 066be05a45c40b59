#pragma once

#include <QString>

namespace tidwick {

// The sentences the window shows when nothing on the desktop could open
// or show something, each telling where the thing is (home as "~").

// The Trash, whose files are in `trashFolder` (unknown when empty).
QString trashOpenProblem(const QString &trashFolder, const QString &home);
// "Show in Finder" of the file or folder at `path`.
QString revealProblem(const QString &path, const QString &home);
// "Open" of the file at `path`.
QString fileOpenProblem(const QString &path, const QString &home);

} // namespace tidwick
