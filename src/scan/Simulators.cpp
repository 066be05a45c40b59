/*
 * Gathers what simulators take: runtimes listed by simctl as JSON, Xcode device-support folders
 * for each platform, and the visible entries of the CoreSimulator caches, merged into one list
 * sorted by size. Tool output is checked field by field before an identifier reaches a simctl
 * delete command. Duplicate runtimes are dropped, keeping the first, and within each platform the
 * numerically newest version is marked review while older ones are safe. Folder entries are
 * measured in one measureItems call per source, and the stop token is passed to those walks.
 */
#include "scan/Simulators.h"

#include "model/Bounds.h"
#include "platform/FileInfo.h"
#include "platform/ToolRunner.h"
#include "scan/DeveloperItems.h"
#include "scan/Measure.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QJsonValue>
#include <array>
#include <cmath>
#include <limits>

namespace tidwick {

namespace {

// Longer strings are rejected by isRuntimeIdentifier before they can reach simctl.
constexpr qsizetype maxRuntimeIdentifierLength = 256;
constexpr std::array deviceSupportPlatforms{"iOS", "watchOS", "tvOS", "visionOS", "macOS"};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A JSON number as a byte count, truncated toward zero; nothing when it is
// not a number, negative or implausibly large.
std::optional<qint64> jsonByteCount(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns the default for a non-integral or out-of-range double, and min() is never
    // a valid count, so it marks those cases: 1.5 yields min, falls through and truncates to 1.
    constexpr qint64 notInteger = std::numeric_limits<qint64>::min();
    const qint64 exact = value.toInteger(notInteger);
    if (exact != notInteger)
        return isPlausibleByteCount(exact) ? std::optional(exact) : std::nullopt;
    const double number = value.toDouble();
    // Written as a negation so that NaN, for which every comparison is false, is rejected too.
    if (!(number >= 0 && number <= double(maxPlausibleBytes)))
        return std::nullopt;
    return qint64(number);
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || isAsciiDigit(c);
}

// Compares two runs of digits as numbers, however long they are.
int compareDigitRuns(QStringView a, QStringView b)
{
    // Leading zeros are dropped but one digit is kept, so "007" equals "7" and "0" stays "0";
    // after that a longer run is larger, and runs of equal length compare digit by digit.
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

qsizetype digitRunEnd(const QString &text, qsizetype from)
{
    while (from < text.size() && isAsciiDigit(text.at(from)))
        ++from;
    return from;
}

QList<CleanupItem> runtimeItems(const Environment &env)
{
    // Without an Xcode app, simctl is never run and no runtimes are listed.
    if (!isXcodeInstalled(env))
        return {};
    const auto result =
        runTool(env.xcrunPath,
                {QStringLiteral("simctl"), QStringLiteral("runtime"), QStringLiteral("list"),
                 QStringLiteral("-j")},
                simulatorListLimitSeconds);
    // A missing result or a non-zero exit status yields no runtime items at all.
    if (!result || result->status != 0)
        return {};
    return simRuntimeItems(parseSimRuntimeList(result->output), env.xcrunPath);
}

QList<CleanupItem> deviceSupportItems(const Environment &env, std::stop_token stop)
{
    QStringList entries;
    QStringList platforms;
    // entries and platforms grow in step, so index i of the measurements names both an entry and
    // its platform label.
    for (const char *platform : deviceSupportPlatforms) {
        const QString name = QLatin1String(platform);
        const QString folder = env.homePath(QStringLiteral("Library/Developer/Xcode/") + name
                                            + QStringLiteral(" DeviceSupport"));
        for (const QString &entry : visibleEntries(folder)) {
            entries.append(entry);
            platforms.append(name);
        }
    }
    const QList<Measurement> measurements = measureItems(entries, stop);
    QList<CleanupItem> items;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        const Measurement &measured = measurements.at(i);
        if (measured.bytes == 0)
            continue;
        // The "ds:" prefix on the entry path keeps these ids apart from the "simcache" id and the
        // runtime ids in the merged list.
        items.append(singlePathItem(QStringLiteral("ds:") + entry,
                                    platforms.at(i) + QLatin1Char(' ') + fileName(entry)
                                        + QStringLiteral(" device support"),
                                    entry, measured, Safety::regenerates, usedText(measured.newest, env.now()),
                                    env.home));
    }
    return items;
}

// Offered only with something visible to remove, at the size of what is:
// hidden files are never parts, so they would make an item that frees
// nothing, or one that frees less than it says.
std::optional<CleanupItem> simulatorCachesItem(const Environment &env, std::stop_token stop)
{
    const QString folder = env.homePath(QStringLiteral("Library/Developer/CoreSimulator/Caches"));
    const QStringList entries = visibleEntries(folder);
    const QList<Measurement> measurements = measureItems(entries, stop);
    QList<CleanupPart> parts;
    Measurement whole;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Measurement &measured = measurements.at(i);
        // A mount point is left out of both the parts and the total, so the item neither counts
        // nor trashes another file system's content.
        if (measured.isMountPoint)
            continue;
        parts.append(CleanupPart{entries.at(i), measured.bytes, measured.identity});
        whole.bytes += measured.bytes;
        // Keeps the latest newest time among the parts; a part with no time leaves the current
        // value.
        if (measured.newest && (!whole.newest || *measured.newest > *whole.newest))
            whole.newest = measured.newest;
    }
    // Also covers a folder with no visible entries.
    if (whole.bytes == 0)
        return std::nullopt;
    CleanupItem item = singlePathItem(QStringLiteral("simcache"), QStringLiteral("Simulator caches"),
                                      folder, whole, Safety::regenerates,
                                      usedText(whole.newest, env.now()), env.home);
    // The action becomes trashing the listed entries, so the folder and its hidden files stay and
    // the size shown is what goes.
    item.action = CleanupAction::trash(std::move(parts));
    return item;
}

} // namespace

QString simulatorPlatformName(const std::optional<QString> &platformIdentifier)
{
    // Built once; any identifier not in the table falls back to "Simulator".
    static const QHash<QString, QString> names{
        {QStringLiteral("com.apple.platform.iphonesimulator"), QStringLiteral("iOS")},
        {QStringLiteral("com.apple.platform.watchsimulator"), QStringLiteral("watchOS")},
        {QStringLiteral("com.apple.platform.appletvsimulator"), QStringLiteral("tvOS")},
        {QStringLiteral("com.apple.platform.xrsimulator"), QStringLiteral("visionOS")},
    };
    if (!platformIdentifier)
        return QStringLiteral("Simulator");
    return names.value(*platformIdentifier, QStringLiteral("Simulator"));
}

bool isRuntimeIdentifier(const QString &identifier)
{
    // A letter or digit first, no trailing dot and no ".." together mean no piece between dots is
    // empty and the identifier never starts with "-", "." or "_".
    if (identifier.isEmpty() || identifier.size() > maxRuntimeIdentifierLength
        || !isAsciiLetterOrDigit(identifier.front()) || identifier.back() == QLatin1Char('.')
        || identifier.contains(QLatin1String("..")))
        return false;
    for (const QChar c : identifier) {
        if (!isAsciiLetterOrDigit(c) && c != QLatin1Char('.') && c != QLatin1Char('_')
            && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

std::optional<SimRuntime> parseSimRuntime(const QJsonObject &object)
{
    const QJsonValue identifier = object.value(QLatin1String("identifier"));
    if (!identifier.isString() || !isRuntimeIdentifier(identifier.toString()))
        return std::nullopt;
    const QJsonValue deletable = object.value(QLatin1String("deletable"));
    // Only an explicit false excludes a runtime; a missing or non-boolean field lets it through.
    if (deletable.isBool() && !deletable.toBool())
        return std::nullopt;
    const std::optional<qint64> bytes = jsonByteCount(object.value(QLatin1String("sizeBytes")));
    // A zero, missing or unusable size drops the runtime, so every SimRuntime has at least one
    // byte.
    if (!bytes || *bytes < 1)
        return std::nullopt;
    const QJsonValue platform = object.value(QLatin1String("platformIdentifier"));
    const QJsonValue version = object.value(QLatin1String("version"));
    return SimRuntime{identifier.toString(),
                      simulatorPlatformName(platform.isString() ? std::optional(platform.toString())
                                                                : std::nullopt),
                      version.isString() ? version.toString() : QString(), *bytes};
}

QList<SimRuntime> parseSimRuntimeList(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject top = document.object();
    QList<SimRuntime> runtimes;
    for (auto it = top.begin(); it != top.end(); ++it) {
        // One non-object value discards the whole listing, even runtimes already parsed, while an
        // object that fails parseSimRuntime is only skipped.
        if (!it->isObject())
            return {};
        if (auto runtime = parseSimRuntime(it->toObject()))
            runtimes.append(std::move(*runtime));
    }
    return runtimes;
}

int compareVersionsNumerically(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // Walks both strings in step: where both sit on digits, whole runs compare as numbers, and
    // other characters compare by code unit. For "17.10" against "17.9", 17 equals 17, "." equals
    // ".", then 10 beats 9, giving 1.
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a.at(i)) && isAsciiDigit(b.at(j))) {
            const qsizetype endA = digitRunEnd(a, i);
            const qsizetype endB = digitRunEnd(b, j);
            if (const int order = compareDigitRuns(QStringView(a).mid(i, endA - i),
                                                   QStringView(b).mid(j, endB - j)))
                return order;
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    const bool restA = i < a.size();
    const bool restB = j < b.size();
    // When one string runs out first, the longer one is greater: "17" < "17.1", while "17" and
    // "017" come out equal.
    return restA == restB ? 0 : (restA ? 1 : -1);
}

QList<CleanupItem> simRuntimeItems(const QList<SimRuntime> &listed, const QString &xcrunPath)
{
    // An identifier names one runtime: listed twice it is still one thing to
    // delete, of one size, so the first listing stands for it.
    QList<SimRuntime> runtimes;
    QSet<QString> seen;
    for (const SimRuntime &runtime : listed) {
        if (!seen.contains(runtime.id)) {
            seen.insert(runtime.id);
            runtimes.append(runtime);
        }
    }
    QHash<QString, QString> newest;
    for (const SimRuntime &runtime : runtimes) {
        // Maps each platform label to its highest version; when two versions compare equal, the
        // first one seen stays.
        const auto it = newest.find(runtime.platform);
        if (it == newest.end())
            newest.insert(runtime.platform, runtime.version);
        else if (compareVersionsNumerically(runtime.version, *it) > 0)
            *it = runtime.version;
    }
    QList<CleanupItem> items;
    for (const SimRuntime &runtime : runtimes) {
        // Compared by exact text, so every runtime spelled exactly like the newest is marked
        // review, but "17.00" beside a stored "17.0" counts as older and is marked safe.
        const bool isNewest = newest.value(runtime.platform) == runtime.version;
        CleanupItem item;
        item.id = simRuntimeIdPrefix + runtime.id;
        item.name = runtime.platform + QLatin1Char(' ') + runtime.version + QStringLiteral(" runtime");
        item.bytes = runtime.bytes;
        item.safety = isNewest ? Safety::review : Safety::safe;
        item.location = QStringLiteral("Simulator runtime \u00b7 removed with simctl");
        item.lastUsed = isNewest ? QStringLiteral("Newest ") + runtime.platform
                                 : QStringLiteral("Older version");
        // The checked identifier is passed as an argument of its own to "simctl runtime delete".
        item.action = CleanupAction::command(
            xcrunPath, {QStringLiteral("simctl"), QStringLiteral("runtime"),
                        QStringLiteral("delete"), runtime.id});
        items.append(std::move(item));
    }
    return items;
}

bool isXcodeInstalled(const Environment &env)
{
    const QStringList entries = visibleEntries(env.rootPath(QStringLiteral("/Applications")));
    // Any name that starts with "Xcode" and ends with ".app" counts, so "Xcode-beta.app" does too.
    return std::any_of(entries.begin(), entries.end(), [](const QString &path) {
        const QString name = fileName(path);
        return name.startsWith(QLatin1String("Xcode")) && name.endsWith(QLatin1String(".app"));
    });
}

QList<CleanupItem> scanSimulators(const Environment &env, std::stop_token stop)
{
    QList<CleanupItem> items = runtimeItems(env);
    items += deviceSupportItems(env, stop);
    if (auto caches = simulatorCachesItem(env, stop))
        items.append(std::move(*caches));
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
