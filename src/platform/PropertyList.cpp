/*
 * Converts property lists between bytes and QVariant through libplist. parsePropertyList caps the
 * size, has the guard check the raw data for its format with the same depth limit, then lets
 * libplist build a tree that toVariant walks recursively; one failed child fails the whole parse.
 * Dates go through a node's binary form in both directions, because libplist's date calls use
 * 32-bit seconds. fromVariant builds a tree that PlistPtr owns, and the two serializers turn it
 * into XML or binary bytes.
 */
#include "platform/PropertyList.h"

#include "model/Bounds.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyListGuard.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <cstring>
#include <memory>
#include <plist/plist.h>

namespace tidwick {

namespace {

constexpr qint64 referenceEpochMSecs = 978'307'200'000;  // 2001-01-01T00:00:00Z
// toVariant accepts depths 0 through maxDepth, with the root at 0, so nesting one level deeper
// fails.
constexpr int maxDepth = propertyListDepthLimit;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistDeleter>;

// libplist gives a date only as 32-bit seconds, so read the stored double
// from the node's own binary form.
QVariant dateVariant(plist_t node)
{
    // The copy is a tree of its own whose root is the date, which is the form binaryRootDate
    // reads.
    PlistPtr copy(plist_copy(node));
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(copy.get(), &bin, &length);
    const std::optional<double> seconds = binaryRootDate(QByteArrayView(bin, qsizetype(length)));
    free(bin);
    // Seconds count from the reference epoch, so 1.5 gives referenceEpochMSecs + 1500. An
    // implausible date yields a null QVariant, not a failed parse.
    const std::optional<qint64> ms = seconds ? roundedMilliseconds(*seconds) : std::nullopt;
    const std::optional<QDateTime> date = ms ? plausibleDate(referenceEpochMSecs + *ms) : std::nullopt;
    return date ? QVariant(*date) : QVariant();
}

// A string by pointer and length: one holding NUL makes the list malformed.
std::optional<QVariant> stringVariant(plist_t node)
{
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    // Capping the length first keeps the qsizetype conversion below in range. A NUL anywhere
    // returns none, which fails the whole list.
    if (!text || length > uint64_t(propertyListSizeCap) || std::memchr(text, 0, length))
        return std::nullopt;
    return QVariant(QString::fromUtf8(text, qsizetype(length)));
}

std::optional<QVariant> toVariant(plist_t node, int depth);

std::optional<QVariant> listVariant(plist_t node, int depth)
{
    QVariantList list;
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        // Each level adds one to depth; one failed item fails the list.
        auto item = toVariant(plist_array_get_item(node, i), depth + 1);
        if (!item)
            return std::nullopt;
        list.append(*item);
    }
    return QVariant(list);
}

// Keys come through libplist's getter, which asserts on a NUL inside: the
// raw data was checked for such keys before parsing (libplist 2.2 has no
// key getter with a length).
std::optional<QVariant> mapVariant(plist_t node, int depth)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    // Without an iterator the dictionary reads as empty.
    if (!iter)
        return QVariant(map);
    // Stays none when a value fails: the break leaves the loop, and the iterator is still freed
    // below.
    std::optional<QVariant> result;
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        if (!key) {
            result = QVariant(map);
            break;
        }
        // The key is copied before it is freed; a repeated key keeps the later value.
        const QString name = QString::fromUtf8(key);
        free(key);
        auto item = toVariant(value, depth + 1);
        if (!item)
            break;
        map.insert(name, *item);
    }
    free(iter);
    return result;
}

std::optional<QVariant> toVariant(plist_t node, int depth)
{
    if (!node || depth > maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING:
        return stringVariant(node);
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *value = plist_get_data_ptr(node, &length);
        // A null data pointer gives an empty byte array.
        return QVariant(QByteArray(value, value ? qsizetype(length) : 0));
    }
    case PLIST_DATE:
        return dateVariant(node);
    case PLIST_ARRAY:
        return listVariant(node, depth);
    case PLIST_DICT:
        return mapVariant(node, depth);
    default:
        // UIDs, keys and anything unknown carry no meaning for us.
        return QVariant();
    }
}

// plist_new_date takes 32-bit seconds, so build the node from its binary form.
plist_t dateNode(const QDateTime &date)
{
    // For example, 2001-01-01T00:00:01.500Z gives 1.5.
    const double seconds = double(date.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0;
    const QByteArray bin = binaryDatePropertyList(seconds);
    plist_t node = nullptr;
    plist_from_bin(bin.constData(), uint32_t(bin.size()), &node);
    return node;
}

plist_t fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // A negative number is stored as its 64-bit two's-complement pattern, so -1 reads back
        // through the PLIST_UINT case as -1.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    case QMetaType::QVariantList:
    // A QStringList turns into a list of string variants, each written by the default branch.
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        // QString and any other type go through toString; a type with no string form is written as
        // an empty string.
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray &data)
{
    // Empty or oversized input is refused before libplist sees it.
    if (data.isEmpty() || data.size() > propertyListSizeCap)
        return std::nullopt;
    plist_t root = nullptr;
    if (plist_is_binary(data.constData(), uint32_t(data.size()))) {
        if (!isSafeBinaryPropertyList(data, maxDepth))
            return std::nullopt;
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    } else {
        if (!isSafeXmlPropertyList(data, maxDepth))
            return std::nullopt;
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    }
    // Freed once toVariant returns; the strings and byte arrays it made are copies, so nothing
    // points into the tree.
    PlistPtr owner(root);
    // Null when libplist could not parse the data.
    if (!root)
        return std::nullopt;
    return toVariant(root, 0);
}

std::optional<QVariant> readPropertyList(const QString &path, qint64 maxBytes)
{
    // Only a regular file, never through a link and without blocking: a FIFO
    // or device named Info.plist must not hang a scan.
    const auto bytes = readOwnFile(path, maxBytes);
    return bytes ? parsePropertyList(*bytes) : std::nullopt;
}

std::optional<QVariantMap> readPropertyListDictionary(const QString &path)
{
    const auto root = readPropertyList(path);
    // A root of any other type, such as an array, gives none.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

std::optional<QString> stringValue(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    // The type must match exactly: a number stored under the key gives none, not its text.
    if (it == map.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

std::optional<QDateTime> dateValue(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || it->typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return it->toDateTime();
}

QByteArray toXmlPropertyList(const QVariant &value)
{
    PlistPtr root(fromVariant(value));
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray result(xml, qsizetype(length));
    free(xml);
    return result;
}

QByteArray toBinaryPropertyList(const QVariant &value)
{
    // Same as the XML writer, but in binary form.
    PlistPtr root(fromVariant(value));
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    QByteArray result(bin, qsizetype(length));
    free(bin);
    return result;
}

} // namespace tidwick
