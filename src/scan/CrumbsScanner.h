#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <stop_token>

namespace tidwick {

struct WalkSetup;

// App caches, browser caches and old log files ("caches", "browsers",
// "logs", in that order, each only when it holds at least one byte). The
// caches of running applications are left alone.
QList<CleanupItem> scanCrumbs(const Environment &env, const QSet<QString> &runningBundleIDs,
                              std::stop_token stop = {});

// Each path measured as one part; parts of 0 bytes are left out, and once
// cancelled nothing further is measured.
QList<CleanupPart> measuredParts(const QStringList &paths, std::stop_token stop = {});

// Every regular file below `root` (hidden files and package contents too,
// links never followed, mount points not entered) whose modification date
// passes the test, with its allocated size, in depth-first listing order.
// The root is looked up as a path (a link to it is followed). Files whose
// path cannot be written (see isFaithfulName) are left out.
QList<CleanupPart> collectFiles(const QString &root, const std::function<bool(const QDateTime &)> &test);
QList<CleanupPart> collectFiles(const QString &root, const std::function<bool(const QDateTime &)> &test,
                                const WalkSetup &setup);

// Folder names in ~/Library that never count as an application's: browser
// and package-manager caches reported elsewhere, and system folders.
const QSet<QString> &librarySkipNames();

} // namespace tidwick
