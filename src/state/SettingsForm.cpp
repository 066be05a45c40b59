/*
 * Shapes the ignore list into rows for the settings form, and supplies the form's fixed texts: the
 * Trash option's note and the folder chooser's message and confirm button.
 */
#include "state/SettingsForm.h"

#include "model/IgnoreList.h"
#include "platform/FileInfo.h"

namespace tidwick {

const QString ignoreChooserMessage =
    QStringLiteral("Tidwick won\u2019t look inside these folders or suggest anything from them.");
const QString ignoreChooserAccept = QStringLiteral("Ignore");

QList<IgnoredFolderRow> ignoredFolderRows(const QStringList &folders, const QSet<QString> &missing,
                                          const QString &home)
{
    QList<IgnoredFolderRow> rows;
    rows.reserve(folders.size());
    for (const QString &folder : folders) {
        IgnoredFolderRow row;
        row.path = folder;
        // An absolute entry is its own place and is shown shortened. Any other entry is resolved
        // against home by meantFolder for its place, but shown as written.
        const bool absolute = folder.startsWith(QLatin1Char('/'));
        row.place = absolute ? folder : meantFolder(folder, home);
        row.shownPath = absolute ? abbreviatedPath(folder, home) : folder;
        // Only a folder listed in missing counts as gone, so a folder not yet checked shows as
        // present.
        row.exists = !missing.contains(folder);
        row.tooltip = row.exists ? row.place : row.place + QStringLiteral(" no longer exists");
        rows.append(row);
    }
    return rows;
}

QString trashModeNote(bool alwaysUseTrash)
{
    return alwaysUseTrash ? QStringLiteral("Recommended. You can get anything back until you empty the Trash.")
                          : QStringLiteral("Off: swept files are deleted right away and can\u2019t be put back.");
}

} // namespace tidwick
