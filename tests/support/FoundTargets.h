#pragma once

#include "platform/RemovalTarget.h"
#include "support/FixtureHome.h"

#include <QStringList>

namespace tidwick::testing {

// The paths as a scan that found them just now would hand them to a
// removal: each with the identity of what is there (none when missing).
QList<RemovalTarget> foundNow(const QStringList &paths);

// What may happen between a scan and a removal: `folder` moves aside (to
// "<folder>.before") and a link to `target` takes its place.
bool swapForLink(FixtureHome &home, const QString &folder, const QString &target);

// The two removal modes as rows of a test's data, in a bool column "toTrash".
void addRemovalModeRows();

} // namespace tidwick::testing
