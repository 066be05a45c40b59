// The storage map: its measurement, its root and the trail into it.
#include "state/AppState.h"

#include "state/Background.h"
#include "state/StorageMap.h"

namespace tidwick {

// One measurement: the trees gathered so far, the system size, and how
// many of its parts have yet to report.
struct StorageRun {
    // Nodes are added in the order their walks finish, so the order of the roots is not kept.
    QList<StorageNode> working;
    // This stays empty if the system measurement gives nothing; the fallback to m_disk.systemBytes
    // happens in finishStorageRun.
    std::optional<qint64> systemBytes;
    // True when the map had no folders at the start; only then are nodes shown as they come in.
    bool wasEmpty = false;
    bool skippedProtected = false;
    // The number of callbacks still outstanding: one for each root plus one for the system
    // volumes.
    qsizetype pending = 0;
};

namespace {

// 300,000 ms is five minutes, the rescan window used by scanStorage.
constexpr qint64 rescanWindowMs = 300'000;

} // namespace

void AppState::connectStorageNotices()
{
    // Every one of these changes is forwarded as a single storageMapChanged, so a reader only
    // needs to listen for that one signal.
    for (auto changed : {&AppState::storageFoldersChanged, &AppState::storageSystemBytesChanged,
                         &AppState::isScanningStorageChanged, &AppState::diskChanged,
                         &AppState::storagePathChanged})
        connect(this, changed, this, &AppState::storageMapChanged);
}

void AppState::scanStorage(bool force)
{
    // A running measurement is never replaced.
    if (m_isScanningStorage)
        return;
    // For example, with the last scan at 10:00 and a non-forced call at 10:03, the gap is 180,000
    // ms, which is under 300,000, so the call returns. If no scan has finished yet, the
    // measurement always goes ahead.
    if (!force && m_storageScannedAt && m_storageScannedAt->msecsTo(now()) < rescanWindowMs)
        return;
    refreshVolumeFigures();
    const Scanners &scanners = m_services.scanners;
    const QStringList roots = scanners.storageRoots(m_services.env);
    // Protected home folders are left out of the tree walks unless full disk access is granted.
    const QSet<QString> excluded = m_fullDiskAccess == PermissionStatus::granted
                                       ? QSet<QString>()
                                       : scanners.protectedHomeFolders(m_services.env);
    // All the callbacks share this one run object, which is what lets the last one to arrive
    // finish the measurement.
    auto run = std::make_shared<StorageRun>();
    run->wasEmpty = m_storageFolders.isEmpty();
    run->skippedProtected = !excluded.isEmpty();
    // For example, three roots give pending = 4, and the fourth callback to arrive does the
    // finishing.
    run->pending = roots.size() + 1;  // and the system volumes
    setIsScanningStorage(true);
    const TaskHandle task = makeTask();
    m_storageTask = task;

    // The system volumes are measured on the tool pool and the trees on the disk pool, so both
    // kinds of work run side by side.
    runInBackground(
        toolPool(), this, [env = m_services.env, system = scanners.systemVolumesBytes] { return system(env); },
        [this, task, run](std::optional<qint64> bytes) {
            run->systemBytes = bytes;
            finishStorageRun(task, run);
        });
    for (const QString &root : roots) {
        runInBackground(
            diskPool(), this,
            [tree = scanners.storageTree, root, excluded, stop = task->stopToken()] {
                return tree(root, excluded, stop);
            },
            [this, task, run](const StorageNode &node) {
                // A node is collected even after cancellation; in that case finishStorageRun
                // discards the collection.
                run->working.append(node);
                // A first measurement fills the map root by root.
                if (run->wasEmpty && !task->isCancelled())
                    setStorageFolders(m_storageFolders + QList<StorageNode>{node});
                finishStorageRun(task, run);
            });
    }
}

void AppState::finishStorageRun(const TaskHandle &task, const std::shared_ptr<StorageRun> &run)
{
    // Every callback reaches this point, but only the one that brings pending down to zero goes
    // further.
    if (--run->pending > 0)
        return;
    // A cancelled run keeps the previous folders, system bytes and scan time. It only clears the
    // scanning flag.
    if (!task->isCancelled()) {
        refreshVolumeFigures();
        // On a rescan the old map stays in place until every root has reported, and then it is
        // replaced in one step.
        setStorageFolders(run->working);
        // If the system measurement gave nothing, the system bytes come from m_disk, which has
        // just been refreshed on the line above.
        setStorageSystemBytes(run->systemBytes ? run->systemBytes : m_disk.systemBytes);
        setStorageSkippedProtected(run->skippedProtected);
        setIsScanningStorage(false);
        // The time is stamped only when a run completes, so the rescan window starts from the
        // finish of the last completed measurement.
        setStorageScannedAt(now());
    } else {
        setIsScanningStorage(false);
    }
    // The task is finished in both branches.
    task->finish();
}

StorageNode AppState::storageRoot() const
{
    // The root is rebuilt on every call from the current folders, system bytes, disk figures and
    // scanning flag.
    return storageRootNode(m_storageFolders, m_storageSystemBytes, m_disk, m_isScanningStorage);
}

QList<StorageNode> AppState::storageTrail() const
{
    // The trail follows m_storagePath down from a newly built root, so it reflects the map as it
    // is now.
    return storageTrailOf(storageRoot(), m_storagePath);
}

void AppState::openStorageChild(const QString &name)
{
    // Every move starts from the current trail, and setting the path also triggers
    // storageMapChanged through connectStorageNotices.
    setStoragePath(storagePathToChild(storageTrail(), name));
}

void AppState::openStorageGrandchild(const QString &child, const QString &grandchild)
{
    setStoragePath(storagePathToGrandchild(storageTrail(), child, grandchild));
}

void AppState::storageBack()
{
    setStoragePath(storagePathBack(storageTrail()));
}

void AppState::storageJumpTo(int depth)
{
    setStoragePath(storagePathToDepth(storageTrail(), depth));
}

} // namespace tidwick
