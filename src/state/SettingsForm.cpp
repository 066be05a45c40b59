#include "state/SettingsForm.h"

#include "platform/FileInfo.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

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
        row.shownPath = abbreviatedPath(folder, home);
        row.exists = !missing.contains(folder);
        row.tooltip = row.exists ? folder : folder + QStringLiteral(" no longer exists");
        rows.append(row);
    }
    return rows;
}

QSet<QString> missingFolders(const QStringList &folders)
{
    QSet<QString> missing;
    for (const QString &folder : folders) {
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
            missing.insert(folder);
    }
    return missing;
}

QString trashModeNote(bool alwaysUseTrash)
{
    return alwaysUseTrash ? QStringLiteral("Recommended. You can get anything back until you empty the Trash.")
                          : QStringLiteral("Off: swept files are deleted right away and can\u2019t be put back.");
}

} // namespace tidwick
