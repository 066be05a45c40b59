#include "state/FreedSpace.h"

#include "model/Bounds.h"
#include "platform/FileInfo.h"
#include "scan/LinkedFiles.h"
#include "scan/Measure.h"
#include "state/SweepTally.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>

namespace tidwick {

namespace {

// What is at a place: something (as partPresent: what can't be looked at
// counts as there), and whether that is a folder.
struct PlaceLook {
    bool present = false;
    bool folder = false;
};

PlaceLook lookAt(const QString &path)
{
    if (path.isEmpty())
        return {};
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return {true, S_ISDIR(st.st_mode)};
    return {partPresent(path), false};
}

// A folder with every link on its path resolved; each once.
QString realFolder(const QString &folder, QHash<QString, QString> &resolved)
{
    auto found = resolved.find(folder);
    if (found == resolved.end())
        found = resolved.insert(folder, realPath(folder).value_or(folder));
    return *found;
}

// Whether a real folder is one of `places` or lies below one; each folder
// on the way is answered once.
bool atOrBelow(const QString &folder, const QSet<QString> &places, QHash<QString, bool> &known)
{
    QStringList asked;
    bool result = false;
    for (QString at = folder;;) {
        if (const auto found = known.constFind(at); found != known.constEnd()) {
            result = *found;
            break;
        }
        asked.append(at);
        if (places.contains(at)) {
            result = true;
            break;
        }
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        at.truncate(slash);
    }
    for (const QString &at : asked)
        known.insert(at, result);
    return result;
}

// Which present places are measured for themselves, by where each really
// is (its folder resolved, then its own name): the first at each real
// location, unless a folder among the places holds it. A file's other
// links are other places; only a repeat of the same link is left out.
QList<bool> countedPlaces(const QStringList &paths, const QList<PlaceLook> &looks)
{
    QHash<QString, QString> resolved;
    QStringList folders(paths.size());
    QStringList locations(paths.size());
    QHash<QString, qsizetype> first;
    QSet<QString> folderPlaces;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!looks.at(i).present)
            continue;
        const QString path = QDir::cleanPath(paths.at(i));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        folders[i] = realFolder(slash > 0 ? path.left(slash) : QStringLiteral("/"), resolved);
        locations[i] = (folders.at(i).endsWith(QLatin1Char('/')) ? folders.at(i) : folders.at(i) + QLatin1Char('/'))
                       + path.mid(slash + 1);
        first.insert(locations.at(i), std::min(first.value(locations.at(i), i), i));
        if (looks.at(i).folder)
            folderPlaces.insert(locations.at(i));
    }
    QHash<QString, bool> inside;
    QList<bool> counted(paths.size(), false);
    for (qsizetype i = 0; i < paths.size(); ++i)
        counted[i] = looks.at(i).present && first.value(locations.at(i)) == i
                     && (folderPlaces.isEmpty() || !atOrBelow(folders.at(i), folderPlaces, inside));
    return counted;
}

// The paths to measure, in place: none where `measure` says no.
QStringList onlyWhere(const QStringList &paths, const QList<bool> &measure)
{
    QStringList chosen(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (measure.at(i))
            chosen[i] = paths.at(i);
    return chosen;
}

qint64 singlyLinked(qint64 bytes, qint64 linked)
{
    return std::max<qint64>(0, bytes - linked);
}

} // namespace

QList<qint64> freedPerPlace(const QList<PlaceFigures> &places, const std::vector<std::int64_t> &linkedFreed,
                            bool usedTrash)
{
    QList<qint64> freed;
    freed.reserve(places.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        const PlaceFigures &place = places.at(i);
        // The Trash deletes nothing: a place it did not take frees nothing,
        // whatever another program took from it meanwhile.
        if (usedTrash && !place.moved) {
            freed.append(0);
            continue;
        }
        qint64 took = 0;
        if (place.counted && place.presentBefore) {
            const qint64 held = singlyLinked(place.bytesBefore, place.linkedBefore);
            if (place.moved)
                took = held;
            else if (place.presentAfter)
                took = place.measuredAfter
                           ? std::max<qint64>(0, held - singlyLinked(place.bytesAfter, place.linkedAfter))
                           : 0;
            else
                took = held;
        }
        const std::size_t at = std::size_t(i);
        freed.append(saturatingAdd(took, at < linkedFreed.size() ? qint64(linkedFreed[at]) : 0));
    }
    return freed;
}

FreedSpace FreedSpace::before(const QStringList &paths)
{
    FreedSpace space;
    space.m_paths = paths;
    space.m_links = std::make_shared<LinkLedger>();
    space.m_places.resize(paths.size());
    QList<PlaceLook> looks;
    looks.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        looks.append(lookAt(paths.at(i)));
        space.m_places[i].presentBefore = looks.last().present;
    }
    const QList<bool> counted = countedPlaces(paths, looks);
    const QList<Measurement> measured = measureBeforeRemoval(onlyWhere(paths, counted), *space.m_links);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        PlaceFigures &place = space.m_places[i];
        place.counted = counted.at(i);
        place.bytesBefore = measured.at(i).bytes;
        place.linkedBefore = measured.at(i).linkedBytes;
    }
    return space;
}

void FreedSpace::after(const QMap<QString, QString> &trashed, bool usedTrash)
{
    QList<bool> again(m_paths.size(), false);
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        PlaceFigures &place = m_places[i];
        place.presentAfter = !m_paths.at(i).isEmpty() && partPresent(m_paths.at(i));
        place.moved = usedTrash
                      && (trashed.contains(m_paths.at(i)) || trashed.contains(QDir::cleanPath(m_paths.at(i))));
        // What stayed is measured as before: a folder deleted in part, and
        // what keeps a link to a file that left elsewhere.
        again[i] = place.counted && place.presentBefore && place.presentAfter && !place.moved;
    }
    if (again.contains(true)) {
        const QList<Measurement> measured = measureAfterRemoval(onlyWhere(m_paths, again), *m_links);
        for (qsizetype i = 0; i < m_paths.size(); ++i) {
            PlaceFigures &place = m_places[i];
            place.measuredAfter = again.at(i);
            place.bytesAfter = measured.at(i).bytes;
            place.linkedAfter = measured.at(i).linkedBytes;
        }
    }
    m_freed = freedPerPlace(m_places, m_links->freedPerPlace(std::size_t(m_places.size())), usedTrash);
}

qint64 FreedSpace::totalFreed() const
{
    qint64 total = 0;
    for (const qint64 bytes : m_freed)
        total = saturatingAdd(total, bytes);
    return total;
}

std::optional<qint64> FreedSpace::bytesLeft(qsizetype index) const
{
    if (index < 0 || index >= m_places.size() || !m_places.at(index).measuredAfter)
        return std::nullopt;
    return m_places.at(index).bytesAfter;
}

} // namespace tidwick
