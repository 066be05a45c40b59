/*
 * Turns each entry of the device-backup folder into one review item. An entry is measured first,
 * and one under a byte yields nothing. Otherwise its Info.plist supplies the name, device kind and
 * last backup date, and the item trashes the whole folder with its measured size and identity.
 * scanBackups gathers the items and sorts them largest first.
 */
#include "scan/BackupsScanner.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "platform/PropertyList.h"
#include "scan/Measure.h"

namespace tidwick {

namespace {

struct BackupInfo {
    QString deviceName;
    std::optional<QString> productName;
    std::optional<QDateTime> lastBackup;
};

BackupInfo readBackupInfo(const QString &folder)
{
    // A missing or unreadable Info.plist gives an empty map, so every field below takes its
    // fallback: no product, no date, and the default device name.
    const QVariantMap info =
        readPropertyListDictionary(folder + QStringLiteral("/Info.plist")).value_or(QVariantMap());
    BackupInfo backup;
    // Tried in order: "Device Name", then "Display Name", then the literal "An iPhone".
    backup.deviceName = stringValue(info, QStringLiteral("Device Name"))
                            .value_or(stringValue(info, QStringLiteral("Display Name"))
                                          .value_or(QStringLiteral("An iPhone")));
    backup.productName = stringValue(info, QStringLiteral("Product Name"));
    backup.lastBackup = dateValue(info, QStringLiteral("Last Backup Date"));
    return backup;
}

} // namespace

std::optional<CleanupItem> describeBackup(const Environment &env, const QString &folder,
                                          const QLocale &locale, std::stop_token stop)
{
    const Measurement measured = measureItem(folder, stop);
    const qint64 bytes = measured.bytes;
    // Measuring comes before reading the plist, so an empty folder costs no plist read.
    if (bytes < 1)
        return std::nullopt;
    const BackupInfo info = readBackupInfo(folder);
    // A product name X yields "an X" whatever its first letter; without one the text is "a
    // device".
    const QString device = info.productName ? QStringLiteral("an ") + *info.productName
                                            : QStringLiteral("a device");
    CleanupItem item;
    // The id rests on the folder's last path component alone.
    item.id = QStringLiteral("backup:") + fileName(folder);
    item.name = info.deviceName;
    item.explanation = QStringLiteral("A full copy of ") + device;
    if (info.lastBackup) {
        // The name gets the long form of the date in local time, and the explanation gets its age
        // relative to env.now(), lower-cased to sit mid-sentence.
        item.name += QStringLiteral(", backed up ")
                     + longDateText(info.lastBackup->toLocalTime().date(), true, locale);
        item.explanation += QStringLiteral(", from ") + relativeDayText(info.lastBackup, env.now()).toLower();
    }
    item.explanation += QStringLiteral(
        ". If that device now backs up to iCloud, or you no longer have it, this is likely safe to remove.");
    item.bytes = bytes;
    item.safety = Safety::review;
    item.location = abbreviatedPath(folder, env.home);
    item.revealURL = folder;
    item.action = CleanupAction::trash({{folder, bytes, measured.identity}});
    return item;
}

QList<CleanupItem> scanBackups(const Environment &env, std::stop_token stop, const QLocale &locale)
{
    const QString folder = env.homePath(QStringLiteral("Library/Application Support/MobileSync/Backup"));
    QList<CleanupItem> items;
    // Hidden entries are skipped; every other entry is handed to describeBackup without checking
    // that it is a folder.
    for (const QString &entry : folderEntries(folder, HiddenEntries::skip))
        if (auto item = describeBackup(env, entry, locale, stop))
            items.append(std::move(*item));
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
