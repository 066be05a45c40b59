#pragma once

#include <QString>
#include <QStringList>

namespace tidwick::testing {

// A file of `bytes` bytes whose blocks are reserved without writing them,
// so fixtures can hold files of hundreds of megabytes cheaply. Parent
// folders are created. Returns the path.
QString allocateFile(const QString &path, qint64 bytes);

// The names in a folder in the order the file system lists them.
QStringList listingOrder(const QString &folder);

} // namespace tidwick::testing
