/*
 * Turns a DiskUsage into the bar's slices, and into compact JSON and back. decodeDiskUsage checks
 * each member through byteCount, categoryOf, decodeMeasured and decodeSkipped, and one failure
 * rejects the whole value; encodeDiskUsage writes the shape the decoder reads. save and load carry
 * that JSON through a KeyValueStore under lastDiskUsageKey.
 */
#include "model/DiskUsage.h"

#include "model/Bounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace tidwick {

namespace {

// Raw names for JSON and for toRawValue and fromRawValue; each category and each name appears
// once, so both lookups are unambiguous.
constexpr std::array<std::pair<DiskCategory, const char *>, 6> diskCategoryRaw{
    {{DiskCategory::apps, "apps"},
     {DiskCategory::media, "media"},
     {DiskCategory::documents, "documents"},
     {DiskCategory::developer, "developer"},
     {DiskCategory::system, "system"},
     {DiskCategory::other, "other"}}};

// Only these categories are drawn from measured sizes; system comes from systemBytes, and other
// from the remainder.
constexpr std::array barCategories{DiskCategory::apps, DiskCategory::media, DiskCategory::documents,
                                   DiskCategory::developer};

// Only whole, plausible byte counts; 1.5, "1", -1 or 2^53 + 1 are not.
std::optional<qint64> byteCount(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 integer = value.toInteger();
    // The integer must equal the double exactly, so a fraction such as 1.5 fails whatever
    // toInteger gave for it.
    if (double(integer) != value.toDouble() || !isPlausibleByteCount(integer))
        return std::nullopt;
    return integer;
}

std::optional<DiskCategory> categoryOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return fromRawValue<DiskCategory>(value.toString());
}

std::optional<std::map<DiskCategory, qint64>> decodeMeasured(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray flat = value.toArray();
    // Names and counts alternate, as in ["apps", 5, "media", 7]; an odd length leaves a name
    // without a count.
    if (flat.size() % 2 != 0)
        return std::nullopt;
    std::map<DiskCategory, qint64> measured;
    for (qsizetype i = 0; i < flat.size(); i += 2) {
        const auto category = categoryOf(flat.at(i));
        const auto bytes = byteCount(flat.at(i + 1));
        if (!category || !bytes)
            return std::nullopt;
        // A repeated category keeps its last count instead of failing.
        measured.insert_or_assign(*category, *bytes);
    }
    return measured;
}

std::optional<std::set<DiskCategory>> decodeSkipped(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    std::set<DiskCategory> skipped;
    for (const QJsonValue &name : value.toArray()) {
        const auto category = categoryOf(name);
        // One unknown name rejects the list, and with it the whole value; repeated names collapse
        // in the set.
        if (!category)
            return std::nullopt;
        skipped.insert(*category);
    }
    return skipped;
}

} // namespace

QString toRawValue(DiskCategory value)
{
    for (const auto &[category, raw] : diskCategoryRaw)
        if (category == value)
            return QString::fromLatin1(raw);
    return {};
}

template <> std::optional<DiskCategory> fromRawValue<DiskCategory>(const QString &raw)
{
    for (const auto &[category, text] : diskCategoryRaw)
        if (raw == QLatin1String(text))
            return category;
    return std::nullopt;
}

QString DiskUsage::Slice::id() const
{
    switch (kind.type) {
    case Kind::Type::category:
        return toRawValue(kind.category);
    case Kind::Type::pending:
        return QStringLiteral("pending");
    case Kind::Type::purgeable:
        // Purgeable breaks out to the final return, so every path returns a string.
        break;
    }
    return QStringLiteral("purgeable");
}

QList<DiskUsage::Slice> DiskUsage::slices() const
{
    // Saturating throughout: the figures come from outside and must not overflow.
    const qint64 occupied = std::max<qint64>(
        saturatingSubtract(saturatingSubtract(totalBytes, freeBytes), purgeableBytes), 0);
    // occupied is total minus free minus purgeable, floored at 0, and system is capped to it; an
    // unread systemBytes counts as 0.
    const qint64 system = systemBytes ? std::min(occupied, *systemBytes) : 0;
    qint64 measuredSum = 0;
    // The sum takes every measured entry, system or other included, though only bar categories
    // become slices.
    for (const auto &[category, bytes] : measured)
        measuredSum = saturatingAdd(measuredSum, bytes);
    // Example: total 500, free 100, purgeable 50 and system 100 give occupied 350 and room 250;
    // measured apps 300 and media 200 sum to 500, so scale is 0.5 and they draw as 150 and 100.
    const qint64 room = saturatingSubtract(occupied, system);
    // Categories only ever shrink to fit beside the system, never grow.
    const double scale = room < measuredSum && measuredSum >= 1 ? double(room) / double(measuredSum)
                                                                : 1.0;

    QList<Slice> result;
    qint64 sliced = 0;
    for (DiskCategory category : barCategories) {
        const auto found = measured.find(category);
        if (found == measured.end() || found->second < 1)
            continue;
        // Below 1 the product stays under the value, so it always converts.
        const qint64 bytes = scale < 1.0 ? qint64(scale * double(found->second)) : found->second;
        result.append({Slice::Kind::of(category), bytes});
        sliced = saturatingAdd(sliced, bytes);
    }
    if (system >= 1) {
        result.append({Slice::Kind::of(DiskCategory::system), system});
        sliced = saturatingAdd(sliced, system);
    }
    // Bytes no slice claimed, including those lost when scaled sizes were truncated, become other
    // once the measurement is complete, and pending while it runs.
    const qint64 rest = saturatingSubtract(occupied, sliced);
    if (rest > 0)
        result.append({isComplete ? Slice::Kind::of(DiskCategory::other) : Slice::Kind::pending(),
                       rest});
    // Purgeable was kept out of occupied, so it is drawn at full size and never competes with the
    // categories for room.
    if (purgeableBytes >= 1)
        result.append({Slice::Kind::purgeable(), purgeableBytes});
    return result;
}

QByteArray encodeDiskUsage(const DiskUsage &usage)
{
    QJsonArray measured;
    // Written flat in the map's key order, the layout decodeMeasured reads back.
    for (const auto &[category, bytes] : usage.measured) {
        measured.append(toRawValue(category));
        measured.append(bytes);
    }
    QJsonArray skipped;
    for (DiskCategory category : usage.skipped)
        skipped.append(toRawValue(category));

    QJsonObject object;
    object.insert(QLatin1String("volumeName"), usage.volumeName);
    object.insert(QLatin1String("totalBytes"), usage.totalBytes);
    object.insert(QLatin1String("freeBytes"), usage.freeBytes);
    object.insert(QLatin1String("purgeableBytes"), usage.purgeableBytes);
    // An unknown system figure is left out, which the decoder reads as not read yet.
    if (usage.systemBytes)
        object.insert(QLatin1String("systemBytes"), *usage.systemBytes);
    object.insert(QLatin1String("measured"), measured);
    object.insert(QLatin1String("skipped"), skipped);
    object.insert(QLatin1String("isComplete"), usage.isComplete);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<DiskUsage> decodeDiskUsage(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue name = object.value(QLatin1String("volumeName"));
    const auto total = byteCount(object.value(QLatin1String("totalBytes")));
    const auto free = byteCount(object.value(QLatin1String("freeBytes")));
    const auto purgeable = byteCount(object.value(QLatin1String("purgeableBytes")));
    const auto measured = decodeMeasured(object.value(QLatin1String("measured")));
    const auto skipped = decodeSkipped(object.value(QLatin1String("skipped")));
    const QJsonValue complete = object.value(QLatin1String("isComplete"));
    // Every member is checked before any is stored, so a failure never leaves a half-filled value.
    if (!name.isString() || !total || !free || !purgeable || !measured || !skipped
        || !complete.isBool())
        return std::nullopt;

    DiskUsage usage;
    // Absent or null both mean "not read yet".
    const QJsonValue system = object.value(QLatin1String("systemBytes"));
    if (!system.isUndefined() && !system.isNull()) {
        usage.systemBytes = byteCount(system);
        // A systemBytes that is present but not a plausible whole count fails the whole value
        // rather than reading as unknown.
        if (!usage.systemBytes)
            return std::nullopt;
    }
    usage.volumeName = name.toString();
    usage.totalBytes = *total;
    usage.freeBytes = *free;
    usage.purgeableBytes = *purgeable;
    usage.measured = *measured;
    usage.skipped = *skipped;
    usage.isComplete = complete.toBool();
    return usage;
}

void DiskUsage::save(KeyValueStore &store) const
{
    // Only a complete measurement is written; an incomplete one leaves the cached value as it was.
    if (isComplete)
        store.setValue(lastDiskUsageKey, encodeDiskUsage(*this));
}

std::optional<DiskUsage> DiskUsage::load(const KeyValueStore &store)
{
    const QVariant stored = store.value(lastDiskUsageKey);
    // Nothing stored, or anything but a byte array, reads as absent.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return decodeDiskUsage(stored.toByteArray());
}

} // namespace tidwick
