#pragma once

#include "model/Enums.h"
#include "model/FileIdentity.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace tidwick {

// One path of a trash action with its measured allocated size.
struct CleanupPart {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
public:
    QString url;
    qint64 bytes = 0;
    std::optional<FileIdentity> identity = std::nullopt;  // what the scanner measured there
    // Where it really is: its folder with links resolved, plus its name;
    // empty when that could not be told.
    QString realPlace = QString();
    // The folders it lies in (device and inode), up to the root, where it
    // really is and along its path; empty when that could not be told.
    QList<FileIdentity> heldBy = QList<FileIdentity>();

    bool operator==(const CleanupPart &) const = default;
};

// How an item is removed: its parts go to the Trash (or are deleted), or a
// tool's own command is run.
struct CleanupAction {
    Q_GADGET
    Q_PROPERTY(bool isCommand READ isCommand)
    Q_PROPERTY(QString executable MEMBER executable)
    Q_PROPERTY(QStringList arguments MEMBER arguments)
public:
    enum class Kind { trash, command };
    Q_ENUM(Kind)

    Kind kind = Kind::trash;
    QList<CleanupPart> parts;  // trash only
    QString executable;        // command only
    QStringList arguments;     // command only

    static CleanupAction trash(QList<CleanupPart> parts);
    static CleanupAction command(QString executable, QStringList arguments);

    bool isTrash() const { return kind == Kind::trash; }
    bool isCommand() const { return kind == Kind::command; }
    qint64 partsBytes() const;

    bool operator==(const CleanupAction &) const = default;
};

// One finding that can be swept.
struct CleanupItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(tidwick::Safety safety MEMBER safety)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QString lastUsed MEMBER lastUsed)
    Q_PROPERTY(QString revealPath READ revealPath)
public:
    QString id;
    QString name;
    qint64 bytes = 0;
    Safety safety = Safety::safe;
    QString location;
    QString explanation;
    QString lastUsed;
    std::optional<QString> revealURL;
    CleanupAction action;

    QString revealPath() const { return revealURL.value_or(QString()); }

    bool operator==(const CleanupItem &) const = default;
};

// One group of the developer-files screen.
struct DevSection {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QVariantList items READ itemList)
public:
    QString id;
    QString name;
    QString icon;
    QString subtitle;
    QList<CleanupItem> items;

    QVariantList itemList() const;
    bool operator==(const DevSection &) const = default;
};

// One group of the sweep review.
struct SweepGroup {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QVariantList items READ itemList)
public:
    QString name;
    QString icon;
    QList<CleanupItem> items;

    QVariantList itemList() const;
    bool operator==(const SweepGroup &) const = default;
};

// The running result of one sweep; keys of `trashed` are the paths items were
// taken from, values their paths in the Trash.
struct SweepOutcome {
    qint64 freedBytes = 0;
    QSet<QString> removedIDs;
    // Parts that were there and are gone or lost something (a folder deleted
    // in part), and commands that ran to success: none means the sweep took
    // nothing (its items were already gone).
    int goneCount = 0;
    int failedCount = 0;
    QMap<QString, QString> trashed;
    // The mode the removal actually used (the setting may change while it
    // runs); false when nothing went through the removal step.
    bool usedTrash = false;
    // Every freed byte is in the Trash: nothing was deleted outright and no
    // command freed anything.
    bool freedOnlyIntoTrash = false;
    // Files went to the Trash but the history holding them could not be
    // saved: they can't be put back from here until it can.
    bool historyUnsaved = false;
    // The removal's own sentence for what stayed, when it is surer than a guess.
    std::optional<QString> failureReason;
    // Items that went to the Trash while something new was made at a place
    // they held.
    int remadeCount = 0;
    // What the user must read whatever else is said (see RemovalOutcome).
    QStringList warnings = {};
};

// A list of gadgets as QML reads it.
template <typename T> QVariantList toVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

// Sorts findings by size, largest first, keeping the found order among equals.
void sortBySizeDescending(QList<CleanupItem> &items);

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::CleanupItem)
Q_DECLARE_METATYPE(tidwick::DevSection)
Q_DECLARE_METATYPE(tidwick::SweepGroup)
