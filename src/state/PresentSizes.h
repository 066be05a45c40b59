#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// What is at each path just before a removal, for the "freed" figures:
// none where nothing is (see partPresent), else the size of what a removal
// takes there, measured now as it takes it: a link as the link alone, a
// folder walked. A scan's figure may be stale, or measured through a link.
// Blocks; never call it on the main thread.
QList<std::optional<qint64>> sizesPresent(const QStringList &paths);

} // namespace tidwick
