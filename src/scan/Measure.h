#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

// Allocated bytes and, when asked, the newest modification date of the
// regular files measured.
struct Measurement {
    qint64 bytes = 0;
    std::optional<QDateTime> newest;
};

// A file measures its own allocated size and date; a folder is walked.
// Links are measured as links, never through their targets.
Measurement measureItem(const QString &path, std::stop_token stop = {});

// Sums the allocated size of every regular file below the folder (hidden
// files and package contents included, links not followed, unreadable
// subfolders skipped). Cancellation is tested at every 4096th entry; a
// cancelled walk returns what it had summed before that entry.
Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop = {});

// The total of measureFolder over the folders, without dates.
qint64 measureFolders(const QStringList &paths, std::stop_token stop = {});

} // namespace tidwick
