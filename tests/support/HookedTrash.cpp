/*
 * Forwards a move to the real trash, counting each record sync for synced and calling moved once
 * the moves have returned.
 */
#include "support/HookedTrash.h"

namespace tidwick::testing {

RemovalOutcome HookedTrash::moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                                        const MoveObserver &observer, const RecordSync &recordSync)
{
    int syncs = 0;
    RemovalOutcome outcome = m_trash.moveToTrash(targets, ignoredFolders, observer, [&] {
        // The caller's sync result passes through unchanged; with no recordSync given, the sync
        // counts as done.
        const bool done = !recordSync || recordSync();
        if (synced)
            synced(++syncs);
        return done;
    });
    if (moved)
        moved();
    return outcome;
}

} // namespace tidwick::testing
