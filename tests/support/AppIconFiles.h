#pragma once

#include "support/FixtureHome.h"

#include <QByteArray>
#include <QColor>
#include <QString>

namespace tidwick::testing {

// Application icons for fixtures and the sample home, written by Qt's icns
// plugin: a rounded plate of `color` with a white mark (0 to 5 choose its
// shape), `side` pixels square.
QByteArray icnsBytes(const QColor &color, int mark = 0, int side = 256);

// Puts `icns` into the bundle as Contents/Resources/<name>.icns and names
// it in the bundle's Info.plist under `key` (CFBundleIconFile or
// CFBundleIconName), without the extension, in the form the list had (XML or
// binary). Returns the icon's path.
QString giveAppIcon(FixtureHome &fx, const QString &bundle, const QByteArray &icns,
                    const QString &name = QStringLiteral("AppIcon"),
                    const QString &key = QStringLiteral("CFBundleIconFile"));

} // namespace tidwick::testing
