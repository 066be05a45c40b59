/*
 * Picks the uninstaller screen's state-dependent words from plain flags, keeping no state of its
 * own. appGridMessage checks its flags in a fixed order: a visible tile comes before scanning, and
 * scanning comes before an empty app list.
 */
#include "state/UninstallerTexts.h"

namespace tidwick {

QString appGridMessage(bool isScanning, bool hasApps, bool anyVisible)
{
    if (anyVisible)
        return {};
    // An empty list during a scan reads as still finding, not as no apps.
    if (isScanning)
        return QStringLiteral("Finding your apps…");
    if (!hasApps)
        return QStringLiteral("No apps to remove in Applications.");
    return QStringLiteral("No apps match that search.");
}

QString appPanelNote(bool isScanning)
{
    return isScanning ? QStringLiteral("Measuring apps…")
                      : QStringLiteral("Select an app to see what it keeps on your Mac.");
}

QString appRemovalNote(bool alwaysUseTrash)
{
    return alwaysUseTrash ? QStringLiteral("Everything goes to the Trash first.")
                          : QStringLiteral("Everything is deleted right away.");
}

QString quitQuestionTitle(const QString &appName)
{
    return QStringLiteral("Quit ") + appName + QStringLiteral(" and uninstall it?");
}

QString quitQuestionMessage(const QString &appName)
{
    return appName + QStringLiteral(" is open. Unsaved changes in it may be lost.");
}

} // namespace tidwick
