#pragma once

#include <QByteArray>
#include <QImage>

namespace tidwick {

// Anything larger is not an application's icon file; it is not read.
inline constexpr qint64 icnsSizeCap = 16 * 1024 * 1024;

// The picture of an .icns file's bytes, `side` pixels square: of the images
// it holds, the smallest at least that large (else the largest), scaled to
// fit. The file's structure is checked first and Qt's icns plugin is handed
// one image at a time, so a truncated or hostile file reads as null, as
// does one whose images all fail to decode.
QImage decodeIcns(const QByteArray &data, int side);

} // namespace tidwick
