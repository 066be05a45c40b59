#pragma once

#include "model/CleanupItem.h"

#include <QList>
#include <QString>

namespace tidwick {

// What a finding says about itself, fixed for each kind.
struct ItemDescription {
    QString id;
    QString name;
    Safety safety = Safety::safe;
    QString explanation;
};

// A finding whose parts go to the Trash: its bytes are the parts' total and
// it has nothing to say about last use.
CleanupItem trashItem(const ItemDescription &description, QList<CleanupPart> parts, const QString &location,
                      const QString &revealPath);

// "~/Downloads · 2 files": a place, " · " and a counted noun.
QString countedLocation(const QString &place, qsizetype count, const QString &singular, const QString &plural);

// The " · " that joins the pieces of a location.
inline const QString locationSeparator = QStringLiteral(" \u00B7 ");

} // namespace tidwick
