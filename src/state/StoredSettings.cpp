/*
 * Builds a StoredSettings from whatever the key-value store holds, trusting an entry only when its
 * stored type matches the field. A missing or wrong-typed entry leaves the struct's default in
 * place. The small readers in the anonymous namespace each fetch one key and return either the
 * typed value or nothing. readStoredSettings applies them field by field. settingsHistory reads
 * the sweep history kept inside the settings, and persistDate writes a date back or removes its
 * key.
 */
#include "state/StoredSettings.h"

#include "model/IgnoreList.h"

namespace tidwick {

namespace {

bool boolOr(const KeyValueStore &store, const QString &key, bool fallback)
{
    const QVariant value = store.value(key);
    // Only a stored Boolean counts, so the string "true" or the integer 1 both yield the fallback.
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

std::optional<QDateTime> dateOf(const KeyValueStore &store, const QString &key)
{
    const QVariant value = store.value(key);
    // An invalid date is treated like a missing one, so it never reaches the settings. A valid one
    // is normalized to UTC before it is returned.
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime().toUTC();
}

std::optional<QString> stringOf(const KeyValueStore &store, const QString &key)
{
    const QVariant value = store.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Every string of a list, each standardized as it is kept; an element of
// another type (a hand-edited file's) is passed over alone.
QStringList folderList(const KeyValueStore &store, const QString &key)
{
    const QVariant value = store.value(key);
    // A list read back may arrive as either list type, so both are accepted. Any other type gives
    // an empty list.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return {};
    QStringList folders;
    for (const QVariant &element : value.toList())
        if (element.typeId() == QMetaType::QString)
            if (const QString path = ignoreEntry(element.toString()); !path.isEmpty())
                folders.append(path);
    return folders;
}

} // namespace

StoredSettings readStoredSettings(const KeyValueStore &store)
{
    StoredSettings s;
    s.hasOnboarded = boolOr(store, settingsKey::hasOnboarded, false);
    if (const auto raw = stringOf(store, settingsKey::onboardingStep))
        s.onboardingStep = fromRawValue<OnboardingStep>(*raw).value_or(OnboardingStep::welcome);
    if (const auto raw = stringOf(store, settingsKey::scanSchedule))
        s.schedule = fromRawValue<ScanSchedule>(*raw).value_or(ScanSchedule::weekly);
    s.remindWhenReady = boolOr(store, settingsKey::remindWhenReady, true);
    s.showInMenuBar = boolOr(store, settingsKey::showInMenuBar, true);
    s.alwaysUseTrash = boolOr(store, settingsKey::alwaysUseTrash, true);
    s.lastSweptAt = dateOf(store, settingsKey::lastSweptAt);
    s.lastScanAt = dateOf(store, settingsKey::lastScanAt);
    s.remindedAt = dateOf(store, settingsKey::remindedAt);
    s.ignoredFolders = folderList(store, settingsKey::ignoredFolders);
    return s;
}

QList<HistoryEntry> settingsHistory(const KeyValueStore &store, qsizetype limit)
{
    const QVariant value = store.value(settingsKey::sweepHistory);
    // A value of any type other than a byte array is not decoded at all.
    if (value.typeId() != QMetaType::QByteArray)
        return {};
    return decodeHistory(value.toByteArray(), limit).value_or(QList<HistoryEntry>());
}

void persistDate(KeyValueStore &store, const QString &key, const std::optional<QDateTime> &date)
{
    if (date)
        store.setValue(key, *date);
    else
        store.remove(key);
}

} // namespace tidwick
