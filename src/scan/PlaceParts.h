#pragma once

#include <QString>
#include <QStringList>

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

} // namespace tidwick
