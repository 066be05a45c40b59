#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tidwick {

// One folder of the ignore list as the settings form shows it.
struct IgnoredFolderRow {
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString shownPath MEMBER shownPath)
    Q_PROPERTY(bool exists MEMBER exists)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
    QString path;
    QString shownPath;  // "~/..." inside the home folder
    bool exists = true;
    QString tooltip;    // the full path, and " no longer exists" when missing

    bool operator==(const IgnoredFolderRow &) const = default;
};

// The rows in list order; a folder counts as there until the disk has
// said it is `missing`.
QList<IgnoredFolderRow> ignoredFolderRows(const QStringList &folders, const QSet<QString> &missing,
                                          const QString &home);

// Asks the disk (it may be slow: keep it off the main thread) which of the
// folders has nothing at its path any more. Links are followed, as the file
// manager does; a path that cannot be looked at for another reason counts
// as there.
QSet<QString> missingFolders(const QStringList &folders);

// The second line of the Trash option, by its value.
QString trashModeNote(bool alwaysUseTrash);

// The folder chooser's message and confirm button.
extern const QString ignoreChooserMessage;
extern const QString ignoreChooserAccept;

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::IgnoredFolderRow)
