#pragma once

#include "model/CleanupItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

// The paths a place named by path (a browser's or a package manager's
// cache) offers for removal when the place itself is what the user sweeps,
// each to be measured as an item (a link as the link), so that what is
// measured is what a removal takes:
// - a folder, or anything that is not a link: the place itself;
// - a link to a folder inside the home, on the home's device, that holds
//   neither the home nor the link: the folder's entries, reached through
//   the link, so a sweep empties the folder and the link stays where its
//   application looks for it;
// - any other link: the link alone, never what it points to.
// Nothing when nothing is there.
QStringList placeParts(const QString &place, const QString &home);

// One part of a named place that measured at least one byte.
struct MeasuredPlacePart {
    qsizetype place = 0; // index into the places asked for
    CleanupPart part;
    std::optional<QDateTime> newest;
};

// Every place's parts, measured in one walk, in the places' order.
QList<MeasuredPlacePart> measurePlaceParts(const QStringList &places, const QString &home, std::stop_token stop);

} // namespace tidwick
