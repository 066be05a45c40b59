/*
 * Builds the Downloads section: installer files in ~/Downloads, split by whether they belong to an
 * installed app, and Mail's copies of opened attachments. Installer names and app names are
 * reduced to letter-only keys and matched by prefix in either direction, with short keys held back
 * to avoid loose matches. Files are measured together, mount points are left out, and each group
 * becomes one trash item. scanDownloads returns at most three items and drops any that measure
 * under one byte.
 */
#include "scan/DownloadsScanner.h"

#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "scan/CrumbsScanner.h"
#include "scan/Measure.h"
#include "scan/TextRules.h"
#include "scan/TrashItems.h"

namespace tidwick {

namespace {

// Builds a one-character string from a whole code point, so letters outside the Basic Multilingual
// Plane stay intact instead of being split into surrogates.
QString codePointText(uint codePoint)
{
    const char32_t point = codePoint;
    return QString::fromUcs4(&point, 1);
}

bool isInstaller(const QString &path)
{
    // Case-insensitive on the extension, so "Setup.DMG" counts too.
    const QString ext = pathExtension(path).toLower();
    return ext == QLatin1String("dmg") || ext == QLatin1String("pkg") || ext == QLatin1String("mpkg");
}

CleanupItem installerItem(const ItemDescription &description, QList<CleanupPart> parts)
{
    // Callers pass only non-empty lists, which first() relies on; count and the first path are
    // read before parts is moved away.
    const qsizetype count = parts.size();
    const QString first = parts.first().url;
    return trashItem(description, std::move(parts),
                     countedLocation(QStringLiteral("~/Downloads"), count, QStringLiteral("file"),
                                     QStringLiteral("files")),
                     first);
}

QList<CleanupItem> installers(const Environment &env, const QStringList &installedAppNames,
                              std::stop_token stop)
{
    // Installed names with fewer than three letters are left out, so a short name cannot match
    // many unrelated installers as a prefix.
    QStringList installedKeys;
    for (const QString &name : installedAppNames) {
        const QString key = normalizedAppName(name);
        if (characterCount(key) >= 3)
            installedKeys.append(key);
    }
    QStringList found;
    // Only the top level of Downloads is looked at, skipping hidden entries; installers inside
    // subfolders are not found.
    for (const QString &path : folderEntries(env.homePath(QStringLiteral("Downloads")), HiddenEntries::skip))
        if (isInstaller(path))
            found.append(path);
    // measureItems gives one measurement per path in the same order, which the index i below
    // relies on.
    const QList<Measurement> measurements = measureItems(found, stop);
    QList<CleanupPart> used;
    QList<CleanupPart> other;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString &path = found.at(i);
        const Measurement &measured = measurements.at(i);
        if (measured.isMountPoint)
            continue;
        // Each installer goes to exactly one of the two groups: used when its key matches an
        // installed app, other otherwise.
        const CleanupPart part{path, measured.bytes, measured.identity};
        (isInstallerOfInstalledApp(installerKey(path), installedKeys) ? used : other).append(part);
    }
    QList<CleanupItem> items;
    if (!used.isEmpty())
        items.append(installerItem(
            {QStringLiteral("installers"), QStringLiteral("Installers you\u2019ve already used (.dmg, .pkg)"),
             Safety::safe,
             QStringLiteral("Installers for apps that are already in your Applications folder. Once an app is "
                            "installed, its installer isn\u2019t needed.")},
            std::move(used)));
    if (!other.isEmpty())
        items.append(installerItem(
            {QStringLiteral("otherInstallers"), QStringLiteral("Other installers (.dmg, .pkg)"), Safety::review,
             QStringLiteral("Installers for apps Tidwick couldn\u2019t find in your Applications folder. You may "
                            "not have installed them yet, so take a look first.")},
            std::move(other)));
    return items;
}

std::optional<CleanupItem> mailAttachments(const Environment &env, std::stop_token stop)
{
    const QString folder =
        env.homePath(QStringLiteral("Library/Containers/com.apple.mail/Data/Library/Mail Downloads"));
    // A missing or empty attachments folder gives no parts and so no item at all.
    QList<CleanupPart> parts = measuredParts(folderEntries(folder, HiddenEntries::skip), stop);
    if (parts.isEmpty())
        return std::nullopt;
    const ItemDescription description{
        QStringLiteral("mail"), QStringLiteral("Mail attachments"), Safety::review,
        QStringLiteral("Copies of attachments you opened from Mail. The originals stay in your email, but check "
                       "you haven\u2019t been editing one of these copies.")};
    // Attachments whose names cannot become paths are never parts, so they are not in its size either.
    return trashItem(description, std::move(parts), abbreviatedPath(folder, env.home), folder);
}

} // namespace

QString normalizedAppName(const QString &name)
{
    QString letters;
    // Lower-casing happens before filtering, and anything that is not a letter, digits included,
    // is dropped.
    for (const uint c : name.toLower().toUcs4())
        if (QChar::isLetter(char32_t(c)))
            letters.append(codePointText(c));
    return letters;
}

QString installerKey(const QString &path)
{
    QString kept;
    // Everything from the first numeric character on is cut, so "Firefox 121.0.dmg" keeps "Firefox
    // " and normalizes to "firefox".
    for (const uint c : fileNameWithoutExtension(path).toUcs4()) {
        if (QChar::isNumber(char32_t(c)))
            break;
        kept.append(codePointText(c));
    }
    return normalizedAppName(kept);
}

bool isInstallerOfInstalledApp(const QString &key, const QStringList &installedKeys)
{
    // Keys under three letters never match.
    const int length = characterCount(key);
    if (length < 3)
        return false;
    // Either the installer key begins with an installed key, or, for keys of four letters or more,
    // an installed key begins with it; "zoom" therefore matches an installed "zoomus", while a
    // three-letter key matches only the first way.
    for (const QString &installed : installedKeys)
        if (key.startsWith(installed) || (length >= 4 && installed.startsWith(key)))
            return true;
    return false;
}

QList<CleanupItem> scanDownloads(const Environment &env, const QStringList &installedAppNames,
                                 std::stop_token stop)
{
    QList<CleanupItem> items = installers(env, installedAppNames, stop);
    if (auto mail = mailAttachments(env, stop))
        items.append(std::move(*mail));
    // Items whose measured total is zero are dropped, such as a group made only of empty files.
    items.removeIf([](const CleanupItem &item) { return item.bytes < 1; });
    return items;
}

} // namespace tidwick
