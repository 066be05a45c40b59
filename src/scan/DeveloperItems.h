#pragma once

#include "model/CleanupItem.h"
#include "platform/FolderListing.h"
#include "scan/Measure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// "Used " and the lower-cased relative age of the date, a date in the future
// counting as now; empty without a date.
QString usedText(const std::optional<QDateTime> &date, const QDateTime &now);

// The direct entries of a folder as absolute paths, hidden ones skipped,
// sorted by name so that equal sizes list the same way every time. A link
// in place of a named place is followed, one in place of a found entry is
// not; a folder that cannot be listed gives nothing.
QStringList visibleEntries(const QString &folder, FolderReach reach = FolderReach::namedPlace);

// An item whose removal trashes one path with its measured size and
// identity; the path is also what the item reveals, and its location is
// shown with "~".
CleanupItem singlePathItem(QString id, QString name, const QString &path, const Measurement &measured,
                           Safety safety, QString lastUsed, const QString &home);

} // namespace tidwick
