#pragma once

#include "platform/FileRemoval.h"
#include "platform/RemovalChecks.h"
#include "platform/TrashMove.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <functional>

namespace tidwick {

// For tests: a removal that works on real files but keeps its own Trash
// folder (`<trashRoot>/files`, with a .trashinfo for each item in
// `<trashRoot>/info`), so no test touches the user's Trash. It
// records every call (the paths asked for) and can be told to fail for
// chosen paths: such a path is left exactly as it is. Targets are checked
// as the real removal checks them, and deletion is the real link-safe
// walk. Safe to call from any thread.
class RecordingFileRemoval final : public FileRemoval
{
public:
    explicit RecordingFileRemoval(QString trashRoot);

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

    // Every later call that names one of these paths (as the item, the Trash
    // path or the place to put back) fails for it and leaves it alone.
    void failFor(const QStringList &paths);
    void clearFailures();
    // Off: a path that fails leaves no error behind, as a service that
    // reports nothing would.
    void setReportsErrors(bool reports);
    // Runs on the removal's thread just before each path is handled.
    void setBeforeEach(std::function<void(const QString &)> hook);
    // Runs on the removal's thread right around each move to the Trash: just
    // before the rename (`moved` false, the observer told already) and just
    // after it succeeded (`moved` true).
    void setAroundMove(std::function<void(const QString &path, bool moved)> hook);

    // What each item's checks, and each folder's look after its move, read
    // as the mount table; by default the table as it is then.
    void setMountReader(std::function<std::optional<MountTable>()> reader);

    QList<QStringList> trashCalls() const;
    QList<QStringList> deleteCalls() const;
    QList<QPair<QString, QString>> putBackCalls() const;  // (Trash path, old place)

private:
    bool fails(const QString &path) const;
    bool reportsErrors() const;
    void before(const QString &path) const;
    void aroundMove(const QString &path, bool moved) const;
    std::optional<MountTable> mounts() const;
    TrashMove moveOne(const RemovalTarget &target, const IgnoredFolders &ignored, const MoveObserver &moved) const;
    QString infoFileOf(const QString &trashPath) const;

    QString m_trashRoot;
    mutable QMutex m_mutex;
    QSet<QString> m_failing;
    bool m_reportsErrors = true;
    std::function<void(const QString &)> m_beforeEach;
    std::function<void(const QString &, bool)> m_aroundMove;
    std::function<std::optional<MountTable>()> m_mountReader;
    QList<QStringList> m_trashCalls;
    QList<QStringList> m_deleteCalls;
    QList<QPair<QString, QString>> m_putBackCalls;
};

} // namespace tidwick
