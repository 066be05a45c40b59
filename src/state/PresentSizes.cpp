/*
 * Measures what is still present at each path just before a removal. The result holds one optional
 * size per path, in input order: none where nothing is present.
 */
#include "state/PresentSizes.h"

#include "scan/Measure.h"
#include "state/SweepTally.h"

namespace tidwick {

QList<std::optional<qint64>> sizesPresent(const QStringList &paths)
{
    // Only what is there is measured, all in one walk.
    QStringList present;
    // Absent paths become empty strings, so present keeps the same indexes as paths and the loop
    // below can match measured by index.
    for (const QString &path : paths)
        present.append(partPresent(path) ? path : QString());
    const QList<Measurement> measured = measureItems(present);
    QList<std::optional<qint64>> sizes;
    sizes.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        sizes.append(present.at(i).isEmpty() ? std::nullopt : std::optional<qint64>(measured.at(i).bytes));
    return sizes;
}

} // namespace tidwick
