/*
 * Turns Xcode's DerivedData folders and .xcarchive bundles under the home folder into cleanup
 * items. For DerivedData, every entry is measured in one measureItems call and then filtered by
 * size. Each item is marked review when it was built within the last day, and regenerates
 * otherwise. Archives are found two folders deep, each is measured on its own, and each is named
 * from its Info.plist. Both scans return their items sorted largest first.
 */
#include "scan/XcodeBuilds.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "platform/PropertyList.h"
#include "scan/DeveloperItems.h"

namespace tidwick {

namespace {

// Xcode names a project's folder "<project>-<28 characters of hash>".
constexpr qsizetype hashSuffixMinimumLength = 21;
// One day in seconds. It is compared in milliseconds, hence the factor of 1000 below.
constexpr qint64 builtTodaySeconds = 86'400;

bool isBuiltToday(const std::optional<QDateTime> &newest, const QDateTime &now)
{
    // A newest date in the future gives a negative difference, which also counts as today. A
    // missing or invalid date never does.
    return newest && newest->isValid() && newest->msecsTo(now) < builtTodaySeconds * 1000;
}

QString fileNameWithoutExtension(const QString &path)
{
    const QString name = fileName(path);
    const QString extension = pathExtension(name);
    // The extra 1 drops the dot as well as the extension. For example, "Foo.xcarchive" (13
    // characters) with extension "xcarchive" (9) keeps left(3), which is "Foo".
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
}

} // namespace

QString derivedDataDisplayName(const QString &folderName)
{
    if (folderName == QLatin1String("ModuleCache.noindex"))
        return QStringLiteral("Module cache");
    // chopped(8) removes the eight characters of ".noindex". For example, "SymbolCache.noindex"
    // becomes "SymbolCache".
    if (folderName.endsWith(QLatin1String(".noindex")))
        return folderName.chopped(8);
    const qsizetype dash = folderName.lastIndexOf(QLatin1Char('-'));
    // The last dash must have at least 20 characters after it. "MyApp-abcdefghijklmnopqrstuvwxyz"
    // has 32 characters with the dash at 5, and 32 - 5 = 27 ≥ 21, so it becomes "MyApp". "my-app"
    // gives 6 - 2 = 4, so it stays whole.
    if (dash >= 0 && folderName.size() - dash >= hashSuffixMinimumLength)
        return folderName.left(dash);
    return folderName;
}

std::optional<CleanupItem> makeDerivedDataItem(const QString &path, const Measurement &measured,
                                               const QString &home, const QDateTime &now)
{
    if (measured.bytes < derivedDataMinimumBytes)
        return std::nullopt;
    // Only the age of the newest content matters here: a folder touched within the last day goes
    // to review, even if it is large.
    const bool today = isBuiltToday(measured.newest, now);
    // The id is the path with a "dd:" prefix, which keeps it apart from archive ids built on the
    // same path scheme.
    return singlePathItem(QStringLiteral("dd:") + path, derivedDataDisplayName(fileName(path)), path,
                          measured, today ? Safety::review : Safety::regenerates,
                          today ? QStringLiteral("Built today") : usedText(measured.newest, now),
                          home);
}

std::optional<CleanupItem> makeDerivedDataItem(const QString &path, const Environment &env,
                                               std::stop_token stop)
{
    // Measures this one folder on the calling thread and reads the clock once, through env.
    return makeDerivedDataItem(path, measureItem(path, stop), env.home, env.now());
}

QList<CleanupItem> scanDerivedData(const Environment &env, std::stop_token stop)
{
    QList<CleanupItem> items;
    const QString folder = env.homePath(QStringLiteral("Library/Developer/Xcode/DerivedData"));
    const QStringList entries = visibleEntries(folder);
    // The loop below reads measurements.at(i) for entries.at(i), so the two lists are paired by
    // index.
    const QList<Measurement> measurements = measureItems(entries, stop);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (auto item = makeDerivedDataItem(entries.at(i), measurements.at(i), env.home, env.now()))
            items.append(std::move(*item));
    }
    sortBySizeDescending(items);
    return items;
}

QString archiveDisplayName(const QVariantMap &info, const QString &archivePath)
{
    QString name = stringValue(info, QStringLiteral("Name"))
                       .value_or(fileNameWithoutExtension(archivePath));
    const QVariant properties = info.value(QStringLiteral("ApplicationProperties"));
    // ApplicationProperties is used only when it is a dictionary; any other type counts as empty.
    const QVariantMap app = properties.typeId() == QMetaType::QVariantMap ? properties.toMap()
                                                                         : QVariantMap();
    // The build is appended only inside the version branch. Name "Foo" with version "1.2" and
    // build "45" gives "Foo 1.2 (45)"; with a build but no version it stays "Foo".
    if (const auto version = stringValue(app, QStringLiteral("CFBundleShortVersionString"))) {
        name += QLatin1Char(' ') + *version;
        if (const auto build = stringValue(app, QStringLiteral("CFBundleVersion")))
            name += QStringLiteral(" (") + *build + QLatin1Char(')');
    }
    return name;
}

std::optional<CleanupItem> makeArchiveItem(const QString &path, const Environment &env,
                                           std::stop_token stop)
{
    // A missing or unreadable Info.plist gives an empty map. The name then falls back to the file
    // name and no creation text is shown.
    const QVariantMap info =
        readPropertyListDictionary(path + QStringLiteral("/Info.plist")).value_or(QVariantMap());
    const std::optional<QDateTime> created = dateValue(info, QStringLiteral("CreationDate"));
    const Measurement measured = measureItem(path, stop);
    // Zero bytes, for instance when nothing could be measured, gives no item.
    if (measured.bytes < 1)
        return std::nullopt;
    const QString made =
        created ? QStringLiteral("Made ") + relativeDayText(created, env.now()).toLower() : QString();
    return singlePathItem(QStringLiteral("arc:") + path, archiveDisplayName(info, path), path, measured,
                          Safety::review, made, env.home);
}

QList<CleanupItem> scanArchives(const Environment &env, std::stop_token stop)
{
    QList<CleanupItem> items;
    const QString root = env.homePath(QStringLiteral("Library/Developer/Xcode/Archives"));
    for (const QString &dateFolder : visibleEntries(root)) {
        // Archives live one level down, inside their date folders. Only entries whose extension is
        // exactly "xcarchive" are taken.
        for (const QString &candidate : visibleEntries(dateFolder, FolderReach::foundEntry)) {
            if (pathExtension(candidate) != QLatin1String("xcarchive"))
                continue;
            // Each archive is measured in its own call, one after another on this thread.
            if (auto item = makeArchiveItem(candidate, env, stop))
                items.append(std::move(*item));
        }
    }
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
