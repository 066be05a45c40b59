#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tidwick {

// Path rules over absolute, cleaned paths, compared as strings: no link is
// resolved here (callers hand in real places where it matters).

// The path is the folder or lies below it; the folder "/" holds every path.
bool isAtOrBelow(QStringView path, QStringView folder);
// The path lies below the folder, not at it.
bool isBelow(QStringView path, QStringView folder);

// Where a path really is when known (its folder resolved, plus its name),
// else the path as written.
inline const QString &placeOf(const QString &path, const QString &realPlace)
{
    return realPlace.isEmpty() ? path : realPlace;
}

// For each place, whether it lies below another of the places, and whether
// an earlier one in the list is the same place (empty places are neither).
// O(n log n): the places are sorted once with "/" before every other
// character, so that what a folder holds follows it directly.
struct PlaceRelations {
    QList<bool> below;
    QList<bool> repeated;
};
PlaceRelations placeRelations(const QList<QString> &places);

// A set of places asked whether a path lies at or below one of them, in
// O(log n) a question: the places are kept sorted with "/" before every
// other character, so that what a folder holds follows it directly, and
// only the outermost of nested places are kept.
class PlaceSet
{
public:
    PlaceSet() = default;
    explicit PlaceSet(const QList<QString> &places);

    bool isEmpty() const { return m_places.isEmpty(); }
    // At or below one of the places.
    bool holds(const QString &path) const;
    // Below one of the places, not at one.
    bool holdsBelow(const QString &path) const;

private:
    // The outermost place sorting before or at `key`, if it may hold it.
    const QString *nearestBefore(const QString &key, bool orAt) const;

    QList<QString> m_places;  // outermost only, in sorting order
    QList<QString> m_keys;    // the same with "/" as the lowest character
};

} // namespace tidwick
