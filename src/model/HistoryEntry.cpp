/*
 * Saves the sweep history as a JSON array and reads it back all-or-nothing, storing dates as
 * seconds from a fixed reference instant. encodeHistory writes the five keys per entry that
 * decodeEntry requires, upper-cases the id and escapes every slash. decodeHistory parses the
 * document and passes each element to decodeEntry; a single bad element fails the whole read.
 * putBackState checks each entry's Trash paths on disk every time it is called, and
 * historyDateText picks a relative or long form by comparing local calendar dates.
 */
#include "model/HistoryEntry.h"

#include "model/Bounds.h"
#include "model/Formatters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <sys/stat.h>

namespace tidwick {

namespace {

constexpr qint64 referenceEpochMs = 978'307'200'000;  // 2001-01-01T00:00:00Z

bool pathExists(const QString &path)
{
    // A link left in the Trash is still something to put back, even when
    // its target is gone, so the link itself is what counts. A path holding
    // NUL would name a shorter one: it names nothing.
    struct stat st;
    return !path.contains(QChar(0)) && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Only the bare 8-4-4-4-12 hex form passes, in either case: a braced "{…}" id fails, while ids
// written by encodeHistory (upper case, no braces) pass.
bool isStandardUuid(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

// Every one of the five keys must be present with its JSON type, and extra keys are ignored;
// `volumes` is not read and stays empty.
std::optional<HistoryEntry> decodeEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue date = object.value(QLatin1String("date"));
    const QJsonValue summary = object.value(QLatin1String("summary"));
    const QJsonValue trashed = object.value(QLatin1String("trashed"));
    const QJsonValue restored = object.value(QLatin1String("restored"));
    if (!id.isString() || !isStandardUuid(id.toString()) || !date.isDouble()
        || !summary.isString() || !trashed.isObject() || !restored.isBool())
        return std::nullopt;
    // Goes through fromReferenceSeconds, so reading and writing share one conversion and its date
    // range.
    const std::optional<QDateTime> when = fromReferenceSeconds(date.toDouble());
    if (!when)
        return std::nullopt;

    HistoryEntry entry;
    entry.id = QUuid::fromString(id.toString());
    entry.date = *when;
    entry.summary = summary.toString();
    entry.restored = restored.toBool();
    const QJsonObject map = trashed.toObject();
    QMap<QString, QString> pairs;
    // A single non-string value in the trashed object fails the whole entry, and through
    // decodeHistory the whole document.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        pairs.insert(it.key(), it.value().toString());
    }
    entry.trashed = pairs;
    return entry;
}

} // namespace

double referenceSeconds(const QDateTime &date)
{
    // Millisecond difference over 1000: an instant 1500 ms after the reference gives 1.5, and an
    // earlier one gives a negative number.
    return double(date.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
}

std::optional<QDateTime> fromReferenceSeconds(double seconds)
{
    // A failure in either step, the rounding or the date check, gives nullopt.
    const std::optional<qint64> ms = roundedMilliseconds(seconds);
    if (!ms)
        return std::nullopt;
    return plausibleDate(referenceEpochMs + *ms);
}

HistoryEntry::PutBackState HistoryEntry::putBackState() const
{
    // Checked in this order, so a restored entry reports restored even if its Trash paths still
    // exist; an empty map means the files were deleted, and a single surviving Trash path out of
    // several is enough for available.
    if (restored)
        return PutBackState::restored;
    if (trashed.isEmpty())
        return PutBackState::deletedRightAway;
    for (const QString &trashPath : trashed)
        if (pathExists(trashPath))
            return PutBackState::available;
    return PutBackState::trashEmptied;
}

QString historyDateText(const HistoryEntry &entry, const QDateTime &now)
{
    const QLocale locale;
    const QDateTime local = entry.date.toLocalTime();
    const QDate today = now.toLocalTime().date();
    const QString time = shortTimeText(local.time(), locale);
    // Compared by local calendar date; an entry older than yesterday gets only its date, with the
    // year shown only when it differs from today's, so a December entry seen in January shows its
    // year.
    if (local.date() == today)
        return QLatin1String("Today, ") + time;
    if (local.date() == today.addDays(-1))
        return QLatin1String("Yesterday, ") + time;
    return longDateText(local.date(), local.date().year() != today.year(), locale);
}

QByteArray encodeHistory(const QList<HistoryEntry> &entries)
{
    QJsonArray array;
    for (const HistoryEntry &entry : entries) {
        QJsonObject trashed;
        for (qsizetype i = 0; i < entry.trashed.size(); ++i)
            trashed.insert(entry.trashed.key(i), entry.trashed.value(i));
        QJsonObject object;
        // Upper case without braces, the form isStandardUuid accepts when reading back.
        object.insert(QLatin1String("id"), entry.id.toString(QUuid::WithoutBraces).toUpper());
        object.insert(QLatin1String("date"), referenceSeconds(entry.date));
        object.insert(QLatin1String("summary"), entry.summary);
        object.insert(QLatin1String("trashed"), trashed);
        object.insert(QLatin1String("restored"), entry.restored);
        array.append(object);
    }
    // A slash can only stand inside a string in JSON text, so escaping every
    // one of them is exactly the encoder's slash escaping.
    return QJsonDocument(array).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

std::optional<QList<HistoryEntry>> decodeHistory(const QByteArray &document, qsizetype limit)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isArray())
        return std::nullopt;
    QList<HistoryEntry> entries;
    for (const QJsonValue &value : json.array()) {
        // A negative limit reads every element and a limit of 0 returns an empty list at once;
        // elements past the limit are never checked, so a bad one there does not fail the read.
        if (limit >= 0 && entries.size() >= limit)
            break;
        auto entry = decodeEntry(value);
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    // An empty array gives an empty list, while a parse error or a top-level value that is not an
    // array gives nullopt.
    return entries;
}

} // namespace tidwick
