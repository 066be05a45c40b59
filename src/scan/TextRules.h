#pragma once

#include <QString>
#include <QStringList>

namespace tidwick {

// The number of characters a reader sees (grapheme clusters), not UTF-16 units.
int characterCount(const QString &text);

// `text` split at "." without empty pieces.
QStringList dottedPieces(const QString &text);

// The last path component without its extension ("Firefox 121.0" of
// ".../Firefox 121.0.dmg"); a leading dot does not start an extension.
QString fileNameWithoutExtension(const QString &path);

// Whether outside text (a bundle identifier, a name) can stand as one path
// component: a value such as "../Documents" must never turn a Library path
// into another folder.
bool isSafePathComponent(const QString &text);

} // namespace tidwick
