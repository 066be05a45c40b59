#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tidwick {

class LinkLedger;

// What one place of a removal held, taken just before it and again after.
struct PlaceFigures {
    bool presentBefore = false;
    // Measured for itself: neither a repeat of an earlier place nor inside
    // another (by where each really is): that place's figures hold it.
    bool counted = false;
    qint64 bytesBefore = 0;   // as measured, each hard-linked file once
    qint64 linkedBefore = 0;  // of which files with several links (see LinkLedger)
    bool presentAfter = false;
    bool moved = false;  // it went to the Trash
    bool measuredAfter = false;
    qint64 bytesAfter = 0;
    qint64 linkedAfter = 0;
};

// What each place's removal took off the disk (for a Trash move: into the
// Trash). A place gone whole frees what it held; one still there frees
// what it lost, its files with a single link compared before and after (a
// folder deleted in part); the Trash deletes nothing, so with `usedTrash` a
// place that was not moved frees nothing, whether it vanished, shrank or
// stayed. Each file with
// several links counts at the place of `linkedFreed` (see
// LinkLedger::freedPerPlace).
QList<qint64> freedPerPlace(const QList<PlaceFigures> &places, const std::vector<std::int64_t> &linkedFreed,
                            bool usedTrash);

// The "freed" figure of one removal over a list of paths (repeats and
// places inside others allowed): taken before it, completed after it.
// Both steps walk the disk; never call them on the main thread.
class FreedSpace
{
public:
    FreedSpace() = default;
    // What is at each path now; one walk for all of them.
    static FreedSpace before(const QStringList &paths);
    // Looks again once the removal is over. `trashed` maps each path moved
    // to the Trash to its place there.
    void after(const QMap<QString, QString> &trashed, bool usedTrash);

    const QStringList &paths() const { return m_paths; }
    const QList<PlaceFigures> &places() const { return m_places; }
    // After after(): what each path's removal freed, 0 where it is a
    // repeat or inside another path (that one holds its share).
    const QList<qint64> &freed() const { return m_freed; }
    qint64 totalFreed() const;
    // What is still at the path, as measured after the removal; none where
    // nothing is or it was not measured again.
    std::optional<qint64> bytesLeft(qsizetype index) const;

private:
    QStringList m_paths;
    QList<PlaceFigures> m_places;
    QList<qint64> m_freed;
    std::shared_ptr<LinkLedger> m_links;
};

} // namespace tidwick
