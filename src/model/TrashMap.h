#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tidwick {

class TrashPathSet;

// What one removal moved: for each item, the path it was taken from (key)
// and its path in the Trash (value), ordered by key. The history keeps up to
// ten of these for the life of the process and a sweep can move 100,000
// files, so the pairs are kept as their UTF-8 bytes, shared between copies
// and never changed in place: a copy costs nothing and 100,000 pairs cost
// about their bytes. The order is that of the keys' UTF-8 bytes.
class TrashMap
{
public:
    TrashMap() = default;
    TrashMap(const QMap<QString, QString> &map);  // NOLINT: a removal's map reads as one
    TrashMap(std::initializer_list<std::pair<QString, QString>> pairs);

    // The stored form of `bytes()`; nothing when it is malformed (a length
    // past the end, keys out of order or repeated).
    static std::optional<TrashMap> fromBytes(QByteArray bytes);
    // The same over bytes that stay where they are while `keeper` lives (a
    // file mapped into memory): a history read at start is not copied.
    static std::optional<TrashMap> fromBytes(QByteArrayView bytes, std::shared_ptr<const void> keeper);
    // Each pair as a 32-bit little-endian length and the key's UTF-8, then
    // the same for the value; valid while this map lives.
    QByteArrayView bytes() const;
    // Pairs in that form in any order, as a journal appends them: a pair cut
    // short at the end is left out, and a key given again takes its last
    // value (a later line of a journal names where the item went after all).
    static TrashMap fromUnorderedBytes(QByteArrayView bytes);

    // Pairs read only when first asked for, by `read` on whichever thread
    // asks first (a history's file is read once it is needed, never at
    // start). How many and whether any has a Trash path are known before.
    // Pairs that can't be read, or not `count` of them, read as none, and
    // the map as damaged.
    static TrashMap deferred(qsizetype count, bool hasTrashPaths, std::function<std::optional<TrashMap>()> read);
    // Whether the pairs are in memory: asking for them won't touch the disk.
    bool isRead() const;
    // Whether the pairs were read and found damaged; reads nothing.
    bool isDamaged() const;
    // The number of pairs, without reading them.
    qsizetype count() const;

    qsizetype size() const;
    bool isEmpty() const { return count() == 0; }
    QString key(qsizetype i) const { return QString::fromUtf8(keyBytes(i)); }
    QString value(qsizetype i) const { return QString::fromUtf8(valueBytes(i)); }
    QByteArrayView keyBytes(qsizetype i) const;
    QByteArrayView valueBytes(qsizetype i) const;

    // The Trash path of `key`; `fallback` when there is no such pair.
    QString value(const QString &key, const QString &fallback = QString()) const;
    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    qsizetype indexOf(const QString &key) const { return indexOfKey(key.toUtf8()); }
    qsizetype indexOfKey(QByteArrayView keyBytes) const;
    QString first() const { return value(0); }  // the first pair's Trash path
    QStringList keys() const;
    QStringList values() const;
    QMap<QString, QString> toMap() const;
    // Whether some pair still has a Trash path (one may have been cleared).
    // Reads nothing: before the pairs are read, what was known of them.
    bool hasTrashPaths() const;
    // These pairs with every Trash path in `taken` cleared; pairs not read
    // yet stay unread, and are cleared as they are read.
    TrashMap withTrashPathsCleared(std::shared_ptr<const TrashPathSet> taken) const;

    // Changes make a new copy of the pairs: meant for a few pairs at a time.
    void insert(const QString &key, const QString &value);
    void remove(const QString &key);
    void clear()
    {
        d.reset();
        m_deferred.reset();
    }

    // Whether both are the very same pairs, not a copy; reads nothing.
    bool isSharedWith(const TrashMap &other) const;

    class const_iterator
    {
    public:
        const_iterator(const TrashMap *map, qsizetype i) : m_map(map), m_i(i) {}
        QString key() const { return m_map->key(m_i); }
        QString value() const { return m_map->value(m_i); }
        QString operator*() const { return value(); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_i == other.m_i; }
        bool operator!=(const const_iterator &other) const { return m_i != other.m_i; }

    private:
        const TrashMap *m_map;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const TrashMap &a, const TrashMap &b)
    {
        return a.isSharedWith(b) || a.bytes() == b.bytes();
    }

    // Builds a map from pairs given in ascending key order (as another
    // map's pairs are read), without decoding anything.
    class Builder
    {
    public:
        void append(QByteArrayView key, QByteArrayView value);
        TrashMap finish();

    private:
        QByteArray m_bytes;
    };

private:
    struct Data {
        QByteArray ownBytes;                 // the pairs, when held here
        std::shared_ptr<const void> keeper;  // else what keeps them where they are
        QByteArrayView bytes;
        std::vector<qsizetype> records;  // where each pair starts in `bytes`
        bool hasTrashPaths = false;
    };
    struct Deferred;
    static std::optional<TrashMap> indexed(std::shared_ptr<Data> data);
    static TrashMap fromPairs(std::vector<std::pair<QByteArray, QByteArray>> pairs);
    // The pairs, read first if they are deferred; null when there are none.
    const Data *data() const;
    std::shared_ptr<const Data> sharedData() const;

    std::shared_ptr<const Data> d;
    std::shared_ptr<Deferred> m_deferred;
};

// Trash paths to look up by their bytes: a new entry's, among the older
// entries' pairs. Keeps its map's pairs alive.
class TrashPathSet
{
public:
    explicit TrashPathSet(TrashMap map);  // its pairs' non-empty Trash paths
    bool isEmpty() const { return m_paths.empty(); }
    bool contains(QByteArrayView path) const
    {
        return m_paths.count(std::string_view(path.data(), size_t(path.size()))) > 0;
    }

private:
    TrashMap m_map;
    std::unordered_set<std::string_view> m_paths;
};

} // namespace tidwick
