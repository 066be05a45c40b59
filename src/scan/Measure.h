#pragma once

#include "model/FileIdentity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

class LinkLedger;
struct WalkSetup;

// Allocated bytes and, when asked, the newest modification date of the
// regular files measured.
struct Measurement {
    qint64 bytes = 0;
    std::optional<QDateTime> newest;
    // From measureItem and measurePlace: the object at the path itself (a
    // link as the link), for a removal to recognise; none when nothing is
    // there or a file system is mounted there.
    std::optional<FileIdentity> identity = std::nullopt;
    // A mount point measures nothing: it is never a part, nor is anything
    // on it counted.
    bool isMountPoint = false;
    // From measureBeforeRemoval and measureAfterRemoval: the share of
    // `bytes` held by the files the ledger took.
    qint64 linkedBytes = 0;
};

// A file measures its own allocated size and date; a folder is walked.
// Links are measured as links, never through their targets.
Measurement measureItem(const QString &path, std::stop_token stop = {});
// measureItem of each path, the folders among them walked together: one
// result for each path, in order, each with its own count of hard links.
// Paths may overlap or repeat. Cancellation halts the walk as it does
// measureFolder's; the folders it had not reached by then measure nothing.
QList<Measurement> measureItems(const QStringList &paths, std::stop_token stop = {});
QList<Measurement> measureItems(const QStringList &paths, std::stop_token stop, const WalkSetup &setup);

// measureItems for a removal's "freed" figure. Before the removal every
// file with several hard links is entered in `ledger` as well, one link
// met per entry below each path, the path's index as its place; after it,
// every file the ledger holds that is still there is noted as staying.
// Either way `linkedBytes` tells such files' share of each measurement.
QList<Measurement> measureBeforeRemoval(const QStringList &paths, LinkLedger &ledger);
QList<Measurement> measureAfterRemoval(const QStringList &paths, LinkLedger &ledger);

// A place named by path (a package cache's folder): looked up as a path, so
// a link to it is followed; what lies inside is measured as by measureItem.
// The identity is the path's own, as for measureItem.
Measurement measurePlace(const QString &path, std::stop_token stop = {});
// measurePlace of each path, as measureItems does measureItem.
QList<Measurement> measurePlaces(const QStringList &paths, std::stop_token stop = {});

// Sums the allocated size of every regular file below the folder (hidden
// files and package contents included, links not followed, mount points
// below it not entered, unreadable subfolders skipped), each file with
// several hard links once. The folder is looked up as a path, so a link to
// it is followed. The folders are walked in parallel on the work pool.
// Cancellation is tested at every 4096th entry; a cancelled walk returns
// what it had summed by then.
Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop = {});
Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop, const WalkSetup &setup);

// The total of measureFolder over the folders, without dates, in one walk.
qint64 measureFolders(const QStringList &paths, std::stop_token stop = {});

} // namespace tidwick
