/*
 * Stores a removal's pairs as one buffer of length-prefixed UTF-8 fields, with an index of where
 * each pair starts that is checked once so later lookups can rely on it. The builder, the
 * constructors and fromPairs all end in fromBytes, whose indexing checks that keys strictly
 * ascend; input out of order is sorted first. A deferred map holds a reader that runs once, on
 * whichever thread first needs the pairs, and publishes the result behind a release flag so isRead
 * and isDamaged can be polled without reading. Changes never edit a buffer: they build a new one
 * and replace the shared data.
 */
#include "model/TrashMap.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>

namespace tidwick {

namespace {

constexpr qsizetype lengthBytes = 4;

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

// A two-byte field "ab" is stored as 02 00 00 00 followed by 'a' and 'b', six bytes in all.
void appendField(QByteArray &bytes, QByteArrayView field)
{
    char length[lengthBytes];
    qToLittleEndian<quint32>(quint32(field.size()), length);
    bytes.append(length, lengthBytes);
    bytes.append(field);
}

// The field at `at`, moving `at` past it; nothing when it runs past the end.
std::optional<QByteArrayView> readField(QByteArrayView bytes, qsizetype &at)
{
    // Fewer than four bytes left cannot hold a length prefix, so a tail cut short there ends the
    // read.
    if (bytes.size() - at < lengthBytes)
        return std::nullopt;
    const qsizetype length = qFromLittleEndian<quint32>(bytes.data() + at);
    // Compared as remaining bytes rather than as at + 4 + length, so a huge length cannot
    // overflow: with 10 bytes, at 0 and a stated length of 20, 6 < 20 gives nothing.
    if (bytes.size() - at - lengthBytes < length)
        return std::nullopt;
    const QByteArrayView field = bytes.sliced(at + lengthBytes, length);
    at += lengthBytes + length;
    return field;
}

using BytePairs = std::vector<std::pair<QByteArray, QByteArray>>;

// Every pair of well-formed bytes, in whatever order they stand.
BytePairs splitPairs(QByteArrayView bytes)
{
    BytePairs pairs;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto key = readField(bytes, at);
        const auto value = key ? readField(bytes, at) : std::nullopt;
        // A truncated key, or a key without its value, stops the split, but the pairs before it
        // are still returned.
        if (!value)
            break;
        pairs.emplace_back(key->toByteArray(), value->toByteArray());
    }
    return pairs;
}

} // namespace

// State shared by a deferred map and all its copies: the once flag runs `read` at most once across
// them, `data` and `damaged` are set inside that call, and `done` is stored last so whoever sees
// it true also sees them.
struct TrashMap::Deferred {
    std::once_flag once;
    std::function<std::optional<TrashMap>()> read;
    qsizetype count = 0;
    bool hasTrashPaths = false;
    std::shared_ptr<const Data> data;  // once read
    bool damaged = false;
    std::atomic<bool> done{false};
};

TrashMap TrashMap::deferred(qsizetype count, bool hasTrashPaths, std::function<std::optional<TrashMap>()> read)
{
    TrashMap map;
    map.m_deferred = std::make_shared<Deferred>();
    map.m_deferred->count = count;
    map.m_deferred->hasTrashPaths = hasTrashPaths;
    map.m_deferred->read = std::move(read);
    return map;
}

const TrashMap::Data *TrashMap::data() const
{
    if (!m_deferred)
        return d.get();
    Deferred &deferred = *m_deferred;
    std::call_once(deferred.once, [&deferred] {
        const std::optional<TrashMap> map = deferred.read();
        // Dropping the reader once it has run frees whatever it captured, such as the source map
        // in withTrashPathsCleared.
        deferred.read = nullptr;
        // A read that succeeds but holds a different number of pairs than promised counts as
        // damaged: data stays null, so size() is 0.
        if (map && map->size() == deferred.count)
            deferred.data = map->sharedData();
        else
            deferred.damaged = true;
        deferred.done.store(true, std::memory_order_release);
    });
    return deferred.data.get();
}

std::shared_ptr<const TrashMap::Data> TrashMap::sharedData() const
{
    if (!m_deferred)
        return d;
    data();
    return m_deferred->data;
}

bool TrashMap::isRead() const
{
    // A map that was never deferred counts as read, and isDamaged() never reports it.
    return !m_deferred || m_deferred->done.load(std::memory_order_acquire);
}

bool TrashMap::isDamaged() const
{
    return m_deferred && m_deferred->done.load(std::memory_order_acquire) && m_deferred->damaged;
}

qsizetype TrashMap::count() const
{
    // Before reading, the promised count; after it, the real size, which is 0 for a damaged map.
    return isRead() ? size() : m_deferred->count;
}

qsizetype TrashMap::size() const
{
    const Data *pairs = data();
    return pairs ? qsizetype(pairs->records.size()) : 0;
}

bool TrashMap::hasTrashPaths() const
{
    if (!isRead())
        return m_deferred->hasTrashPaths;
    const Data *pairs = data();
    return pairs && pairs->hasTrashPaths;
}

bool TrashMap::isSharedWith(const TrashMap &other) const
{
    // Two plain maps with the same `d`, or two copies of one deferred map, match here without
    // touching the disk.
    if (m_deferred == other.m_deferred && d == other.d)
        return true;
    // A deferred map once read holds the very pairs its reading gave.
    return isRead() && other.isRead() && data() && data() == other.data();
}

TrashMap TrashMap::withTrashPathsCleared(std::shared_ptr<const TrashPathSet> taken) const
{
    // With nothing to clear, the same shared pairs come back, so the result stays isSharedWith
    // this map.
    if (taken->isEmpty())
        return *this;
    if (!isRead()) {
        // Clearing empties values but keeps every pair, so the promised count carries over
        // unchanged.
        return deferred(count(), hasTrashPaths(), [source = *this, taken]() -> std::optional<TrashMap> {
            source.size();  // read now, so the clearing below happens on these pairs
            return source.withTrashPathsCleared(taken);
        });
    }
    // Finds the first pair whose Trash path is taken; when there is none, no new buffer is built.
    qsizetype i = 0;
    while (i < size() && !taken->contains(valueBytes(i)))
        ++i;
    if (i == size())
        return *this;
    Builder kept;
    for (qsizetype j = 0; j < size(); ++j)
        kept.append(keyBytes(j), taken->contains(valueBytes(j)) ? QByteArrayView() : valueBytes(j));
    return kept.finish();
}

TrashPathSet::TrashPathSet(TrashMap map) : m_map(std::move(map))
{
    // The views point into m_map's bytes, which this set keeps alive; empty values are skipped,
    // and a repeated path becomes one entry.
    for (qsizetype i = 0; i < m_map.size(); ++i)
        if (const QByteArrayView path = m_map.valueBytes(i); !path.isEmpty())
            m_paths.emplace(path.data(), size_t(path.size()));
}

std::optional<TrashMap> TrashMap::indexed(std::shared_ptr<Data> data)
{
    const QByteArrayView bytes = data->bytes;
    qsizetype at = 0;
    std::optional<std::string_view> previous;
    while (at < bytes.size()) {
        const qsizetype start = at;
        const auto key = readField(bytes, at);
        const auto value = key ? readField(bytes, at) : std::nullopt;
        // Keys must strictly ascend in byte order, so a repeated key fails just as a descending
        // one does, and any bad field rejects the whole buffer.
        if (!value || (previous && !(*previous < view(*key))))
            return std::nullopt;
        previous = view(*key);
        data->records.push_back(start);
        // Recomputed from the actual values, so a map whose every path was cleared reports false.
        data->hasTrashPaths = data->hasTrashPaths || !value->isEmpty();
    }
    TrashMap map;
    // An empty buffer yields a map with no data, like a default-constructed one.
    if (!data->records.empty())
        map.d = std::move(data);
    return map;
}

TrashMap TrashMap::fromPairs(BytePairs pairs)
{
    // string_view compares bytes as unsigned char, which is the UTF-8 order indexed() checks; the
    // stable sort keeps equal keys in the order given, so unique() below keeps the first one
    // given.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto &a, const auto &b) { return view(a.first) < view(b.first); });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const auto &a, const auto &b) { return a.first == b.first; }),
                pairs.end());
    Builder builder;
    for (const auto &[key, value] : pairs)
        builder.append(key, value);
    return builder.finish();
}

TrashMap::TrashMap(const QMap<QString, QString> &map)
{
    BytePairs pairs;
    pairs.reserve(size_t(map.size()));
    // QMap orders its keys by UTF-16 units, which can differ from UTF-8 byte order, so fromPairs
    // sorts them again.
    for (auto it = map.begin(); it != map.end(); ++it)
        pairs.emplace_back(it.key().toUtf8(), it.value().toUtf8());
    *this = fromPairs(std::move(pairs));
}

TrashMap::TrashMap(std::initializer_list<std::pair<QString, QString>> pairs)
{
    // Inserting into a QMap lets a later pair with the same key replace the earlier one.
    QMap<QString, QString> map;
    for (const auto &[key, value] : pairs)
        map.insert(key, value);
    *this = TrashMap(map);
}

std::optional<TrashMap> TrashMap::fromBytes(QByteArray bytes)
{
    auto data = std::make_shared<Data>();
    data->ownBytes = std::move(bytes);
    // The view is taken once ownBytes sits inside the shared Data, so it stays valid for as long
    // as that Data lives.
    data->bytes = data->ownBytes;
    return indexed(std::move(data));
}

std::optional<TrashMap> TrashMap::fromBytes(QByteArrayView bytes, std::shared_ptr<const void> keeper)
{
    auto data = std::make_shared<Data>();
    // Nothing is copied: the view stays valid only while `keeper`, held by Data, keeps its memory.
    data->keeper = std::move(keeper);
    data->bytes = bytes;
    return indexed(std::move(data));
}

TrashMap TrashMap::fromUnorderedBytes(QByteArrayView bytes)
{
    // fromPairs keeps the first of a key's pairs: the latest, once reversed.
    BytePairs pairs = splitPairs(bytes);
    std::reverse(pairs.begin(), pairs.end());
    return fromPairs(std::move(pairs));
}

QByteArrayView TrashMap::bytes() const
{
    const Data *pairs = data();
    return pairs ? pairs->bytes : QByteArrayView();
}

QByteArrayView TrashMap::keyBytes(qsizetype i) const
{
    const Data *pairs = data();
    // indexed() checked every offset, so the result of readField is dereferenced directly; `i`
    // must be below size().
    qsizetype at = pairs->records.at(size_t(i));
    return *readField(pairs->bytes, at);
}

QByteArrayView TrashMap::valueBytes(qsizetype i) const
{
    const Data *pairs = data();
    qsizetype at = pairs->records.at(size_t(i));
    // This first read only moves `at` past the key.
    readField(pairs->bytes, at);
    return *readField(pairs->bytes, at);
}

qsizetype TrashMap::indexOfKey(QByteArrayView needle) const
{
    // A binary search over keys in byte order that reads each probed key straight from the buffer
    // and gives -1 when the key is absent.
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const int order = view(keyBytes(middle)).compare(view(needle));
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

QString TrashMap::value(const QString &key, const QString &fallback) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? fallback : value(i);
}

QStringList TrashMap::keys() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append(key(i));
    return list;
}

QStringList TrashMap::values() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append(value(i));
    return list;
}

QMap<QString, QString> TrashMap::toMap() const
{
    QMap<QString, QString> map;
    for (qsizetype i = 0; i < size(); ++i)
        map.insert(key(i), value(i));
    return map;
}

void TrashMap::insert(const QString &key, const QString &value)
{
    // Every pair is split out and sorted again, so each insert copies the whole buffer.
    BytePairs pairs = splitPairs(bytes());
    const QByteArray newKey = key.toUtf8();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto &p) { return p.first == newKey; }),
                pairs.end());
    pairs.emplace_back(newKey, value.toUtf8());
    *this = fromPairs(std::move(pairs));
}

void TrashMap::remove(const QString &key)
{
    const QByteArray gone = key.toUtf8();
    Builder builder;
    // The remaining pairs keep their key order, so finish() needs no sort.
    for (qsizetype i = 0; i < size(); ++i)
        if (keyBytes(i) != gone)
            builder.append(keyBytes(i), valueBytes(i));
    *this = builder.finish();
}

void TrashMap::Builder::append(QByteArrayView key, QByteArrayView value)
{
    appendField(m_bytes, key);
    appendField(m_bytes, value);
}

TrashMap TrashMap::Builder::finish()
{
    QByteArray bytes = std::move(m_bytes);
    // Leaves the builder empty, ready to build another map.
    m_bytes = QByteArray();
    // append() always writes whole fields, so only keys out of order or repeated fail here;
    // fromPairs then keeps the first appended pair of a repeated key.
    if (auto map = fromBytes(bytes))
        return *map;
    // Given out of order after all: sort them once.
    return fromPairs(splitPairs(bytes));
}

} // namespace tidwick
