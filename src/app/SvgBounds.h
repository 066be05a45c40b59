#pragma once

#include <QByteArray>

namespace tidwick {

// What drawing an SVG may cost before the preview hands it to Qt's
// renderer, which walks nested groups by recursion and copies each `<use>`
// target where it is used: a few kilobytes of nesting or fan-out would
// otherwise exhaust the stack or draw for hours on the preview's thread.
inline constexpr qint64 svgMaxBytes = 16LL * 1024 * 1024;
inline constexpr int svgMaxDepth = 128;
inline constexpr qint64 svgMaxDrawnElements = 250'000;

// Whether the document is well-formed XML within the bounds above: no
// element deeper than svgMaxDepth, and no more than svgMaxDrawnElements
// elements once every reference (`<use href="#id">`, `url(#id)`) is
// expanded where it stands. A reference cycle is never drawable.
bool svgWithinBounds(const QByteArray &document);

} // namespace tidwick
