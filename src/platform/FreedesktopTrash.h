#pragma once

#include "platform/FileRemoval.h"
#include "platform/MountTable.h"
#include "platform/RemovalChecks.h"
#include "platform/TrashMove.h"

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace tidwick {

// The freedesktop.org Trash, shared with the desktop's file manager and
// `gio trash`. Items on the home Trash's device go to $XDG_DATA_HOME/Trash;
// items on another file system go to that file system's own Trash
// ($topdir/.Trash/$uid when the shared folder passes the standard's checks,
// else $topdir/.Trash-$uid). A move is always one rename: an item that has
// no Trash on its own file system stays where it is, never copied.
class FreedesktopTrash final : public FileRemoval
{
public:
    // `dataHome` is the user's $XDG_DATA_HOME; `mounts` reads the mount table
    // for each item's checks; `mountsAnew` reads it for the look after a
    // folder's move, which no reading from before that rename can answer
    // (a rename carries the mounts below the folder without a mount event).
    explicit FreedesktopTrash(QString dataHome,
                              std::function<std::optional<MountTable>()> mounts = currentMounts,
                              std::function<std::optional<MountTable>()> mountsAnew = readMountTable);

    // $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
    static QString dataHomeFor(const QString &home);

    using FileRemoval::deletePermanently;
    using FileRemoval::moveToTrash;
    RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                               const MoveObserver &moved, const RecordSync &synced) override;
    RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders) override;
    PutBackResult putBack(const QString &trashPath, const QString &originalPath) override;
    bool holds(const QString &trashPath, const QString &originalPath) override;
    void forgetUnmoved(const QString &trashPath, const QString &originalPath) override;
    bool rewriteEmptiedRecord(const QString &trashPath, const QString &originalPath,
                              const QDateTime &deletedAt) override;
    QString trashFilesFolder() override;

    QString homeTrash() const { return m_dataHome + QLatin1String("/Trash"); }

private:
    // Opens and checks one item and hands it to the batch, or says there why it stays.
    bool addOne(const RemovalTarget &item, const std::optional<MountTable> &mounts, const IgnoredFolders &ignored,
                TrashBatch &batch);
    // Nothing, with the reason as a sentence, when no Trash can take the item.
    std::optional<TrashSlot> slotFor(const OpenedTarget &item, const MountTable &mounts, QString &reason);
    std::optional<TrashSlot> topdirSlot(const OpenedTarget &item, const MountTable &mounts, QString &reason);
    bool ensureHomeTrash();
    // Notes the file system of each Trash folder at a mount's top it used.
    void recordVolumes(RemovalOutcome &outcome);
    // The Trash folder (holding files/ and info/) of an item in its files/,
    // when it is a real one: the home Trash, or a .Trash-$uid or .Trash/$uid
    // at a mount's top, made of our own folders.
    std::optional<QString> trashRootOf(const QString &trashPath);
    // Whether the item's .trashinfo names `originalPath` as its place.
    bool namesPlace(const QString &trashRoot, const QString &name, const QString &originalPath,
                    QString &infoFile);
    // The place a .trashinfo in `trashRoot` names for an item from
    // `original`, in the form a move there writes it.
    QString placeToRecord(const QString &trashRoot, const QString &original) const;
    // The place the item's .trashinfo names, absolute; none without one.
    std::optional<QString> recordedPlace(const QString &trashRoot, const QString &name, QString &infoFile);
    // An item swept through a link onto another file system went to that
    // file system's Trash, recording its place there: when the way by the
    // link is gone, that recorded place is where it comes back to.
    bool cameThroughLostLink(const QString &trashRoot, const QString &claimed, const QString &original);

    QString m_dataHome;
    std::function<std::optional<MountTable>()> m_mounts;
    std::function<std::optional<MountTable>()> m_mountsAnew;
    uid_t m_uid;
};

} // namespace tidwick
