/*
 * Builds AppState and ends its background work. The constructor makes two thread pools, restores
 * settings, the ignore list and the history, reads the permission and disk figures, then wires the
 * notice chains and row models. finishWork cancels every task and waits on both pools under one
 * deadline. shutdown, run by the destructor, moves any pool still busy into a process-wide list
 * that is never destroyed, and reapLeftBehindWork frees those that have since ended.
 */
#include "state/AppState.h"

#include "model/PropertyChange.h"
#include "state/DiskRefresh.h"
#include "state/StoredSettings.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <vector>

namespace tidwick {

namespace {

std::unique_ptr<QThreadPool> makePool(const QString &name, int threads)
{
    auto pool = std::make_unique<QThreadPool>();
    pool->setObjectName(name);
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

AppState::AppState(AppServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // The disk walks fan out on the shared work pool, so a few callers are
    // enough; the other pool's threads mostly wait on tools and services.
    m_diskPool = makePool(QStringLiteral("tidwick-disk"), 4);
    m_toolPool = makePool(QStringLiteral("tidwick-tools"), 8);

    const StoredSettings stored = readStoredSettings(store());
    loadSettings(stored);
    resolveIgnoredFolders();
    loadHistory();
    m_fullDiskAccess = m_services.probeFullDiskAccess();
    m_disk = initialDiskUsage(DiskUsage::load(store()), m_services.readVolumeFigures());
    connectDerivedNotices();
    connectRemovalNotices();
    connectSettingsFormNotices();
    connectScanNotices();
    connectStorageNotices();
    connectOverviewNotices();
    connectDeveloperNotices();
    connectUninstallerNotices();
    connectOpeningNotices();
    setUpFileRows();
    setUpSweepRows();
    checkSettingsCanBeSaved();
}

AppState::~AppState()
{
    // When shutdown leaves a pool behind, the moved-from member is null, so destroying this object
    // does not wait on that pool's stuck work.
    shutdown();
}

void AppState::loadSettings(const StoredSettings &stored)
{
    m_hasOnboarded = stored.hasOnboarded;
    m_onboardingStep = stored.onboardingStep;
    m_lastSweptAt = stored.lastSweptAt;
    m_schedule = stored.schedule;
    m_remindWhenReady = stored.remindWhenReady;
    m_showInMenuBar = stored.showInMenuBar;
    m_alwaysUseTrash = stored.alwaysUseTrash;
    m_lastScanAt = stored.lastScanAt;
    m_remindedAt = stored.remindedAt;
    m_ignoredFolders = stored.ignoredFolders;
}

void AppState::connectDerivedNotices()
{
    // A change to any of the four sweep lists or to the selection also emits sweepReviewChanged,
    // the signal the derived sweep properties notify on; the developer signals feed
    // devReviewChanged the same way.
    for (auto changed : {&AppState::crumbItemsChanged, &AppState::downloadItemsChanged,
                         &AppState::leftoverItemsChanged, &AppState::backupItemsChanged,
                         &AppState::sweepSelectionChanged})
        connect(this, changed, this, &AppState::sweepReviewChanged);
    for (auto changed : {&AppState::devSectionsChanged, &AppState::devSelectionChanged})
        connect(this, changed, this, &AppState::devReviewChanged);
    connectAppListNotices();
}

namespace {

std::vector<std::unique_ptr<QThreadPool>> &leftBehindPools()
{
    // Never destroyed: at exit its pools may still be stuck in the kernel.
    static auto *pools = new std::vector<std::unique_ptr<QThreadPool>>;
    return *pools;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    // The wait is clamped to 0..INT_MAX because waitForDone takes int milliseconds; once the
    // shared deadline has passed, this yields 0 and later pools are only checked.
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

} // namespace

bool AppState::finishWork(std::chrono::milliseconds bound)
{
    Q_ASSERT(QThread::currentThread() == thread());
    for (const TaskHandle *task :
         {&m_accessWatchTask, &m_notificationRequest, &m_scanTask, &m_locationTask, &m_diskTask,
          &m_appScanTask, &m_storageTask, &m_fileScanTask, &m_autoScanTask, &m_developerRun})
        cancelTask(*task);
    // One deadline covers both pools: with a bound of 5000 ms and the disk pool taking 4000, the
    // tool pool waits at most 1000.
    const QDeadlineTimer deadline(bound);
    bool done = true;
    for (auto *pool : {&m_diskPool, &m_toolPool})
        done = (!*pool || (*pool)->waitForDone(remainingMs(deadline))) && done;
    return done;
}

void AppState::shutdown()
{
    if (finishWork(m_services.timing.shutdownWait))
        return;
    for (auto *pool : {&m_diskPool, &m_toolPool}) {
        // waitForDone(0) checks without waiting, so a pool whose work ended after the bound ran
        // out is kept here and destroyed normally.
        if (*pool && !(*pool)->waitForDone(0))
            leftBehindPools().push_back(std::move(*pool));
    }
}

int AppState::leftBehindWorkCount()
{
    return int(leftBehindPools().size());
}

bool AppState::reapLeftBehindWork(std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    auto &pools = leftBehindPools();
    std::erase_if(pools, [&](const std::unique_ptr<QThreadPool> &pool) {
        // Pools whose work ended within the shared deadline are erased, which destroys them; the
        // rest stay for a later call.
        return pool->waitForDone(remainingMs(deadline));
    });
    return pools.empty();
}

void AppState::setSelection(std::optional<SidebarItem> value)
{
    Q_ASSERT(QThread::currentThread() == thread());
    changeProperty(this, m_selection, value, &AppState::selectionChanged);
}

QStringList AppState::finishedCategoryNames() const
{
    QStringList names;
    // Walks allScanCategories rather than the set, so the names come out in that fixed order
    // whatever the set's hash order.
    for (ScanCategory category : allScanCategories)
        if (m_finishedCategories.contains(category))
            names.append(toRawValue(category));
    return names;
}

} // namespace tidwick
