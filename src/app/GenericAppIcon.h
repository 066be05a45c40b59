#pragma once

#include <QImage>

namespace tidwick {

// Our own picture for an application that brings no icon we can read: a
// pale plate holding four small tiles, `side` pixels square.
QImage genericAppIcon(int side);

} // namespace tidwick
