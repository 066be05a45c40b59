/*
 * Keeps the places that exist, measures them together in one measureItems call, and returns those
 * of at least one byte, each tagged with its index in `places`, in that order.
 */
#include "scan/PlaceParts.h"

#include "platform/FileInfo.h"
#include "scan/Measure.h"

namespace tidwick {

QList<MeasuredPlacePart> measurePlaceParts(const QStringList &places, std::stop_token stop)
{
    QStringList paths;
    // owners maps each kept path to its index in `places`: with b missing from {a, b, c}, c stays
    // 2.
    QList<qsizetype> owners;
    for (qsizetype i = 0; i < places.size(); ++i)
        if (exists(places.at(i))) {
            paths.append(places.at(i));
            owners.append(i);
        }
    QList<MeasuredPlacePart> found;
    if (stop.stop_requested())
        return found;
    const QList<Measurement> measured = measureItems(paths, stop);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const Measurement &m = measured.at(i);
        if (m.bytes >= 1)
            found.append({owners.at(i), CleanupPart{paths.at(i), m.bytes, m.identity}, m.newest});
    }
    return found;
}

} // namespace tidwick
