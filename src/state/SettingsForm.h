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
    Q_PROPERTY(QString place MEMBER place)
public:
    QString path;       // the entry as kept
    QString shownPath;  // "~/..." inside the home folder; an entry that isn't absolute as written
    bool exists = true;
    QString tooltip;    // the full path, and " no longer exists" when missing
    QString place;      // the full path of the folder the entry means

    bool operator==(const IgnoredFolderRow &) const = default;
};

// The rows in list order; a folder counts as there until the disk has
// said it is `missing`.
QList<IgnoredFolderRow> ignoredFolderRows(const QStringList &folders, const QSet<QString> &missing,
                                          const QString &home);

// The second line of the Trash option, by its value.
QString trashModeNote(bool alwaysUseTrash);

// The folder chooser's message and confirm button.
extern const QString ignoreChooserMessage;
extern const QString ignoreChooserAccept;

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::IgnoredFolderRow)
