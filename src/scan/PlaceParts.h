#pragma once

#include "model/CleanupItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

// One part of a named place that measured at least one byte.
struct MeasuredPlacePart {
    qsizetype place = 0; // index into the places asked for
    CleanupPart part;
    std::optional<QDateTime> newest;
};

// What places named by path (a browser's or a package manager's cache)
// offer when the place itself is what the user sweeps: each place that is
// there, measured as an item in one walk, in the places' order, so that what
// is measured is what a removal takes. A place that is a link is the link
// alone: what it points to can be any folder of the user's, and is never
// offered through it.
QList<MeasuredPlacePart> measurePlaceParts(const QStringList &places, std::stop_token stop);

} // namespace tidwick
