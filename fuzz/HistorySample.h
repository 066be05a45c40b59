#pragma once

#include <QByteArray>
#include <QString>

namespace tidwick::fuzzing {

// A history of twelve entries (more than the ten a load keeps) as the
// store's own writer keeps it, written into `folder`: its pairs files, and
// its index, whose bytes come back. Each pairs file is given one fixed
// modification time and the index says so, so that an index kept as a seed
// names the files as they are wherever the same history is written again.
QByteArray writeSampleHistory(const QString &folder);

// A folder of this process's own named `name`, empty on each call; in
// memory when there is such a place (the store syncs every file it writes).
QString emptyScratchFolder(const QString &name);

} // namespace tidwick::fuzzing
