// The start-up volume's figures: the cheap refresh of the volume's own
// figures and the full measurement of the categories.
#include "state/AppState.h"

#include "model/PropertyChange.h"
#include "scan/DiskFigures.h"
#include "state/Background.h"
#include "state/DiskRefresh.h"

namespace tidwick {

// One full measurement: the copy its results gather in, and how many of
// its children have yet to report.
struct DiskRun {
    DiskUsage working;
    bool wasIncomplete = false;
    qsizetype pending = 0;
};

void AppState::setDisk(const DiskUsage &value)
{
    changeProperty(this, m_disk, value, &AppState::diskChanged);
}

void AppState::refreshVolumeFigures()
{
    if (const auto reading = m_services.readVolumeFigures())
        setDisk(withVolumeFigures(m_disk, *reading));
}

void AppState::refreshDisk()
{
    refreshVolumeFigures();
    cancelTask(m_diskTask);

    const bool access = m_fullDiskAccess == PermissionStatus::granted;
    const QList<DiskCategory> categories = measuredCategories(access);
    auto run = std::make_shared<DiskRun>();
    run->working = measurementStart(m_disk, access);
    run->wasIncomplete = !m_disk.isComplete;
    run->pending = categories.size() + 1;  // and the system volumes
    // With nothing complete to show, the bar fills category by category;
    // otherwise the last complete figures stay until this run ends.
    if (run->wasIncomplete)
        setDisk(run->working);

    const TaskHandle task = makeTask();
    m_diskTask = task;
    const Scanners &scanners = m_services.scanners;
    runInBackground(
        toolPool(), this,
        [env = m_services.env, system = scanners.systemVolumesBytes] { return system(env); },
        [this, task, run](std::optional<qint64> bytes) {
            run->working.systemBytes = bytes;
            finishDiskRun(task, run);
        });
    for (DiskCategory category : categories) {
        runInBackground(
            diskPool(), this,
            [folders = diskCategoryFolders(category, m_services.env), stop = task->stopToken(),
             measure = scanners.measureFolders] { return measure(folders, stop); },
            [this, task, run, category](qint64 bytes) {
                run->working.measured[category] = bytes;
                if (run->wasIncomplete && !task->isCancelled()) {
                    m_disk.measured[category] = bytes;
                    emit diskChanged();
                }
                finishDiskRun(task, run);
            });
    }
}

void AppState::finishDiskRun(const TaskHandle &task, const std::shared_ptr<DiskRun> &run)
{
    if (--run->pending > 0)
        return;
    if (!task->isCancelled()) {
        run->working.isComplete = true;
        if (const auto reading = m_services.readVolumeFigures())
            run->working = withVolumeFigures(run->working, *reading);
        setDisk(run->working);
        run->working.save(store());
    }
    task->finish();
}

} // namespace tidwick
