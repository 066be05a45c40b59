#include "model/Places.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace tidwick {

namespace {

// "/" turned into the lowest character, so that plain string order puts a
// folder's contents right after it: "/a", "/a/b", "/a b", "/ab".
QString sortingKey(const QString &path)
{
    QString key = path;
    key.replace(QLatin1Char('/'), QChar(0));
    return key;
}

// The order sortingKey() gives, without building the keys: the copies cost
// more than the comparisons. Plain order differs only where the first
// differing character is a "/" on one side.
bool sortsBefore(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    const QChar *const x = a.data();
    const QChar *const y = b.data();
    // Four characters a step: the places share long prefixes.
    qsizetype at = 0;
    for (; at + 4 <= shorter; at += 4) {
        std::uint64_t wordX = 0;
        std::uint64_t wordY = 0;
        std::memcpy(&wordX, x + at, sizeof wordX);
        std::memcpy(&wordY, y + at, sizeof wordY);
        if (wordX != wordY)
            break;
    }
    while (at < shorter && x[at] == y[at])
        ++at;
    if (at == b.size())
        return false;
    if (at == a.size())
        return true;
    const auto rank = [](QChar c) { return c == QLatin1Char('/') ? char16_t(0) : c.unicode(); };
    return rank(x[at]) < rank(y[at]);
}

// The indices of the places in sorting order, equal places in list order.
QList<qsizetype> placeOrder(const QList<QString> &places)
{
    QList<qsizetype> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&places](qsizetype a, qsizetype b) { return sortsBefore(places[a], places[b]); });
    return order;
}

} // namespace

bool isAtOrBelow(QStringView path, QStringView folder)
{
    return path == folder || isBelow(path, folder);
}

bool isBelow(QStringView path, QStringView folder)
{
    if (folder == QLatin1String("/"))
        return path.size() > 1 && path.startsWith(QLatin1Char('/'));
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

// The indices of the places in sorting order, equal places in list order.
QList<qsizetype> sortingOrder(const QList<QString> &keys)
{
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    return order;
}

QList<QString> sortingKeys(const QList<QString> &places)
{
    QList<QString> keys;
    keys.reserve(places.size());
    for (const QString &place : places)
        keys.append(sortingKey(place));
    return keys;
}

PlaceRelations placeRelations(const QList<QString> &places)
{
    PlaceRelations relations{QList<bool>(places.size(), false), QList<bool>(places.size(), false)};
    // The folders holding the place at hand, outermost first.
    QList<qsizetype> holders;
    const QString *previous = nullptr;
    for (const qsizetype i : placeOrder(places)) {
        const QString &place = places.at(i);
        if (place.isEmpty())
            continue;
        if (previous && *previous == place) {
            relations.repeated[i] = true;
            relations.below[i] = relations.below.at(holders.constLast());
            continue;
        }
        while (!holders.isEmpty() && !isBelow(place, places.at(holders.constLast())))
            holders.removeLast();
        relations.below[i] = !holders.isEmpty();
        holders.append(i);
        previous = &place;
    }
    return relations;
}

PlaceSet::PlaceSet(const QList<QString> &places)
{
    const QList<QString> keys = sortingKeys(places);
    for (const qsizetype i : sortingOrder(keys)) {
        const QString &place = places.at(i);
        if (place.isEmpty() || (!m_places.isEmpty() && isAtOrBelow(place, m_places.constLast())))
            continue;
        m_places.append(place);
        m_keys.append(keys.at(i));
    }
}

// Between an outermost place and what it holds there is nothing but other
// things it holds, which were not kept: the nearest kept place before a
// path is the only one that can hold it.
const QString *PlaceSet::nearestBefore(const QString &key, bool orAt) const
{
    const auto end = orAt ? std::upper_bound(m_keys.cbegin(), m_keys.cend(), key)
                          : std::lower_bound(m_keys.cbegin(), m_keys.cend(), key);
    if (end == m_keys.cbegin())
        return nullptr;
    return &m_places.at(end - m_keys.cbegin() - 1);
}

bool PlaceSet::holds(const QString &path) const
{
    const QString *place = nearestBefore(sortingKey(path), true);
    return place && isAtOrBelow(path, *place);
}

bool PlaceSet::holdsBelow(const QString &path) const
{
    const QString *place = nearestBefore(sortingKey(path), false);
    return place && isBelow(path, *place);
}

} // namespace tidwick
