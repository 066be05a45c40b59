// The full scan: its five children, the location line, its end and the
// totals the overview shows.
#include "state/AppState.h"

#include "model/IgnoreList.h"
#include "platform/RunningApplications.h"
#include "scan/RealPlaces.h"
#include "state/Background.h"
#include "state/ScanRules.h"
#include "state/SweepReview.h"

#include <QThread>
#include <QTimer>

namespace tidwick {

// One full scan: its task, its own location ticker, and how many of its
// children have yet to end.
struct ScanRun {
    // task is the run's cancellation handle. ticker is the location ticker started with it,
    // stopped in finishScan. pending counts the children not yet ended.
    TaskHandle task;
    TaskHandle ticker;
    int pending = 0;
};

namespace {

// What the crumbs-and-downloads child gathers before it stores anything.
struct CrumbsAndDownloads {
    QList<CleanupItem> crumbs;
    QList<CleanupItem> downloads;
    // Starts at two: the crumbs result and the downloads result each decrement it once, and only
    // the second store writes anything. When downloads are skipped, a queued store stands in for
    // the downloads result.
    int pending = 2;
};

} // namespace

void AppState::connectScanNotices()
{
    // Each findings list and the finished-category set feed foundChanged, so the overview's totals
    // are read again after any of them changes.
    for (auto changed : {&AppState::crumbItemsChanged, &AppState::downloadItemsChanged,
                         &AppState::leftoverItemsChanged, &AppState::backupItemsChanged,
                         &AppState::devSectionsChanged, &AppState::filesChanged,
                         &AppState::finishedCategoriesChanged})
        connect(this, changed, this, &AppState::foundChanged);
}

void AppState::startScan(bool navigate)
{
    // The scan's members are read and written on the object's thread; debug builds stop a call
    // from any other.
    Q_ASSERT(QThread::currentThread() == thread());
    if (navigate)
        setSelection(SidebarItem::overview);
    cancelTask(m_scanTask);  // not awaited: the old scan stores nothing more
    // Emptied so progress and totalFoundMB restart from zero for this run.
    setFinishedCategories({});
    setSweepProblem(std::nullopt);
    setScanPhase(ScanPhase::scanning);
    runLocationTicker();

    // Shared with the children's completion callback; the last child to end finishes the run.
    auto run = std::make_shared<ScanRun>();
    run->task = makeTask();
    // Keeps this run's own ticker. A later runLocationTicker replaces m_locationTask, but
    // finishScan still stops the one started here.
    run->ticker = m_locationTask;
    m_scanTask = run->task;
    startScanChildren(run);
}

void AppState::startScanChildren(const std::shared_ptr<ScanRun> &run)
{
    // Five children: crumbs with downloads, developer, leftovers, large files and backups. Each
    // calls childDone when it ends, cancelled or not. So pending reaches zero even for a stopped
    // scan, and finishScan can finish its task.
    run->pending = 5;
    const auto childDone = [this, run] {
        if (--run->pending == 0)
            finishScan(run);
    };
    scanCrumbsAndDownloads(run->task, childDone);
    scanDeveloper(run->task, childDone);
    scanLeftoverItems(run->task, childDone);
    rescanLargeFiles(run->task, childDone);
    scanBackupItems(run->task, childDone);
}

void AppState::runLocationTicker()
{
    cancelTask(m_locationTask);
    const TaskHandle ticker = makeTask();
    m_locationTask = ticker;
    // Shows the first path at once, so the first tick moves on to index 1.
    setScanLocation(scanLocationPaths().first());
    tickLocation(ticker, 1);
}

void AppState::tickLocation(const TaskHandle &ticker, int next)
{
    QTimer::singleShot(m_services.timing.locationTick, this, [this, ticker, next] {
        if (ticker->isCancelled())
            return ticker->finish();
        const QStringList &paths = scanLocationPaths();
        setScanLocation(paths.at(next));
        // Wraps around. With four paths the index goes 1, 2, 3, 0, 1 and so on. A cancelled ticker
        // is noticed only when its timer fires, so it finishes up to one locationTick later.
        tickLocation(ticker, int((next + 1) % paths.size()));
    });
}

void AppState::scanCrumbsAndDownloads(TaskHandle task, std::function<void()> done)
{
    // Called without a task, it makes and finishes one of its own. Within a full scan it shares
    // the scan's task, which finishScan finishes.
    const bool ownTask = !task;
    if (ownTask)
        task = makeTask();
    const Scanners &scanners = m_services.scanners;
    const Environment &env = m_services.env;
    auto found = std::make_shared<CrumbsAndDownloads>();
    const auto store = [this, task, found, ownTask, done] {
        if (--found->pending > 0)
            return;
        if (!task->isCancelled()) {
            // The ignore list is read when storing, not when starting, so entries added during the
            // scan still filter the results.
            const IgnoreList ignore = currentIgnoreList();
            setCrumbItems(ignore.filterItems(found->crumbs));
            setDownloadItems(ignore.filterItems(found->downloads));
            // One category covers both lists: crumbs and downloads finish together.
            markCategoryFinished(ScanCategory::crumbs);
        }
        if (ownTask)
            task->finish();
        if (done)
            done();
    };

    // The running applications are read from /proc: off the main thread too.
    runInBackground(
        diskPool(), this,
        [env, scan = scanners.crumbs, stop = task->stopToken()] {
            const auto running = env.runningApplications;
            // With no running-applications source, an empty set of identifiers is passed.
            return withRealPlaces(scan(env, running ? running->bundleIdentifiers() : QSet<QString>(), stop));
        },
        [found, store](QList<CleanupItem> items) {
            found->crumbs = std::move(items);
            store();
        });
    if (m_fullDiskAccess != PermissionStatus::granted) {
        // Downloads are not scanned without access and stay an empty list. The queued store counts
        // as their result, so the crumbs result still finds pending at one.
        QMetaObject::invokeMethod(this, store, Qt::QueuedConnection);
        return;
    }
    runInBackground(
        diskPool(), this,
        [env, installed = scanners.installedAppIdentifiers, scan = scanners.downloads,
         stop = task->stopToken()] { return withRealPlaces(scan(env, installed(env).names, stop)); },
        [found, store](QList<CleanupItem> items) {
            found->downloads = std::move(items);
            store();
        });
}

void AppState::scanDeveloper()
{
    const TaskHandle own = makeTask();
    // The developer screen's own scan: a fresh task, finished as soon as the scan ends.
    scanDeveloper(own, [own] { own->finish(); });
}

void AppState::scanDeveloper(const TaskHandle &task, std::function<void()> done)
{
    // While a developer scan runs, a second one does not start the tools again but waits for the
    // first.
    if (m_isScanningDeveloper)
        waitForDeveloperScan(task, m_developerRun, std::move(done));
    else
        runDeveloperScan(task, std::move(done));
}

void AppState::runDeveloperScan(const TaskHandle &task, std::function<void()> done)
{
    setIsScanningDeveloper(true);
    // Remembers which task runs the tools, so a waiter can tell whether the run it awaited was
    // cancelled.
    m_developerRun = task;
    // The sections run xcrun and docker, which may take their whole time limit.
    runInBackground(
        toolPool(), this,
        [env = m_services.env, sections = m_services.scanners.developerSections,
         stop = task->stopToken()] { return withRealPlaces(sections(env, stop)); },
        [this, task, done](QList<DevSection> sections) {
            // Clears the record only if no later run took its place.
            if (m_developerRun == task)
                m_developerRun.reset();
            setIsScanningDeveloper(false);
            if (!task->isCancelled()) {
                setDevSections(currentIgnoreList().filterSections(sections));
                // Each fresh result resets the developer selection to its safe items.
                setDevSelection(idsOf(safeDevItems()));
                markCategoryFinished(ScanCategory::developer);
            }
            done();
        });
}

// Another developer scan runs (the developer screen's, or an older full
// scan's): look again every developerWait until it ends. When the one we
// waited for was cancelled it stored nothing, so this scan runs its own.
void AppState::waitForDeveloperScan(const TaskHandle &task, const TaskHandle &awaited,
                                    std::function<void()> done)
{
    QTimer::singleShot(m_services.timing.developerWait, this, [this, task, awaited, done] {
        if (task->isCancelled())
            return done();
        if (m_isScanningDeveloper)
            return waitForDeveloperScan(task, m_developerRun ? m_developerRun : awaited, done);
        if (awaited && awaited->isCancelled())
            return scanDeveloper(task, done);
        // Sections stored by an earlier run count as this scan's result for the developer
        // category.
        if (m_devSections)
            markCategoryFinished(ScanCategory::developer);
        done();
    });
}

void AppState::scanLeftoverItems(const TaskHandle &task, std::function<void()> done)
{
    // Taken at start: an access change during the scan does not affect this run.
    const bool access = m_fullDiskAccess == PermissionStatus::granted;
    runInBackground(
        diskPool(), this,
        [env = m_services.env, installed = m_services.scanners.installedAppIdentifiers,
         scan = m_services.scanners.leftovers, access,
         stop = task->stopToken()] {
            return withRealPlaces(scan(env, installed(env).bundleIDs, access, stop));
        },
        [this, task, done](QList<CleanupItem> items) {
            if (!task->isCancelled()) {
                setLeftoverItems(currentIgnoreList().filterItems(items));
                markCategoryFinished(ScanCategory::leftovers);
            }
            done();
        });
}

void AppState::rescanLargeFiles(const TaskHandle &task, std::function<void()> done)
{
    // Starts the file search, then watches the search task left in m_fileScanTask. With none, or
    // one already finished, ended is queued; otherwise ended runs once, when that search finishes.
    scanFiles(true);
    const auto ended = [this, task, done] {
        if (!task->isCancelled())
            markCategoryFinished(ScanCategory::largeFiles);
        done();
    };
    const TaskHandle search = m_fileScanTask;
    if (!search || search->isFinished())
        QMetaObject::invokeMethod(this, ended, Qt::QueuedConnection);
    else
        connect(search.get(), &Task::finished, this, ended, Qt::SingleShotConnection);
}

void AppState::scanBackupItems(const TaskHandle &task, std::function<void()> done)
{
    const auto store = [this, task, done](const QList<CleanupItem> &items) {
        if (!task->isCancelled()) {
            setBackupItems(currentIgnoreList().filterItems(items));
            markCategoryFinished(ScanCategory::backups);
        }
        done();
    };
    // Without Full Disk Access the backups are not examined: an empty list.
    if (m_fullDiskAccess != PermissionStatus::granted) {
        // Queued so the store runs from the event loop, as the background result would, and not
        // inside startScanChildren.
        QMetaObject::invokeMethod(this, [store] { store({}); }, Qt::QueuedConnection);
        return;
    }
    runInBackground(
        diskPool(), this,
        [env = m_services.env, scan = m_services.scanners.backups, stop = task->stopToken()] {
            return withRealPlaces(scan(env, stop));
        },
        store);
}

void AppState::finishScan(const std::shared_ptr<ScanRun> &run)
{
    // Stops the ticker before anything else, for cancelled runs too.
    cancelTask(run->ticker);
    // A cancelled run records no scan time and changes no selection.
    if (run->task->isCancelled())
        return run->task->finish();
    const QDateTime at = now();
    setScannedAt(at);
    setLastScanAt(at);
    // Resets both selections to their safe items. Then it derives the phase from the full found
    // size and lets the reminder look at the new totals.
    setSweepSelection(selectSafeSweepItems());
    setDevSelection(idsOf(safeDevItems()));
    refreshScanPhase();
    remindIfReady();
    run->task->finish();
}

void AppState::stopScan()
{
    cancelTask(m_scanTask);
    cancelTask(m_locationTask);
    setFinishedCategories({});
    // Without any finished scan the phase goes back to idle. Otherwise it is derived again from
    // the findings kept from earlier scans.
    if (!m_scannedAt)
        setScanPhase(ScanPhase::idle);
    else
        refreshScanPhase();
}

void AppState::markCategoryFinished(ScanCategory category)
{
    // Emits even when the category was already in the set.
    m_finishedCategories.insert(category);
    emit finishedCategoriesChanged();
}

void AppState::refreshScanPhase()
{
    setScanPhase(phaseForFound(allFoundMB()));
}

// A category's findings as the places they take, added to `into`. A folder
// two scanners find (a removed application's cache) is one place, so totals
// over several categories count it once.
void AppState::appendFoundPaths(ScanCategory category, const QList<LargeFile> &stale, QList<SizedPath> &into) const
{
    // Places are only collected here; bytesCountedOnce later counts a place that two categories
    // share only once.
    const auto appendItems = [&into](const QList<CleanupItem> &items) {
        for (const CleanupItem &item : items)
            appendSizedPaths(item, into);
    };
    switch (category) {
    case ScanCategory::crumbs:
        appendItems(m_crumbItems);
        appendItems(m_downloadItems);
        return;
    case ScanCategory::developer:
        appendItems(allDevItems());
        return;
    case ScanCategory::leftovers:
        appendItems(m_leftoverItems);
        return;
    case ScanCategory::largeFiles:
        // Large files come from the stale list passed in, not from m_files, so only files old
        // enough count.
        for (const LargeFile &file : stale)
            into.append({file.url, file.bytes, file.identity, file.realPlace});
        return;
    case ScanCategory::backups:
        appendItems(m_backupItems);
        return;
    }
}

quint32 AppState::categoryScope(ScanCategory category)
{
    // Gives one bit per category. A category whose value is 3 gets bit 8, and the bits of several
    // categories combine into one scope.
    return 1u << int(category);
}

// What the findings of a scope take, each place once. Several readers ask
// for the same sums after every change (the overview's cards, the phase,
// the reminder, the panel), so each sum is kept until a list changes; the
// stale large files are told apart by their count, which only grows with
// time while the list stays.
qint64 AppState::foundBytes(quint32 scope) const
{
    // The low 32 bits hold the scope and the high ones the stale-file count. Scope 17 with 7 stale
    // files gives the key 7 << 32 | 17.
    quint64 key = scope;
    QList<LargeFile> stale;
    if (scope & categoryScope(ScanCategory::largeFiles)) {
        stale = staleFiles();
        key |= quint64(stale.size()) << 32;
    }
    if (const auto kept = m_foundBytes.constFind(key); kept != m_foundBytes.cend())
        return *kept;
    QList<SizedPath> found;
    for (ScanCategory category : allScanCategories)
        if (scope & categoryScope(category))
            appendFoundPaths(category, stale, found);
    // With readyScope in the scope, the sweep lists' items not marked for review are added as
    // well.
    if (scope & readyScope)
        sweepLists().forEach([&found](const CleanupItem &item) {
            if (item.safety != Safety::review)
                appendSizedPaths(item, found);
        });
    const qint64 bytes = bytesCountedOnce(found);
    m_foundBytes.insert(key, bytes);
    return bytes;
}

double AppState::foundMB(ScanCategory category) const
{
    return megabytes(foundBytes(categoryScope(category)));
}

double AppState::totalFoundMB() const
{
    quint32 scope = 0;
    // Only finished categories count, so this total grows as the scan's children end. allFoundMB
    // below counts every category at once.
    for (ScanCategory category : m_finishedCategories)
        scope |= categoryScope(category);
    return megabytes(foundBytes(scope));
}

double AppState::allFoundMB() const
{
    quint32 scope = 0;
    for (ScanCategory category : allScanCategories)
        scope |= categoryScope(category);
    return megabytes(foundBytes(scope));
}

QVariantMap AppState::foundMegabytes() const
{
    QVariantMap found;
    for (ScanCategory category : allScanCategories)
        found.insert(toRawValue(category), foundMB(category));
    return found;
}

QList<LargeFile> AppState::staleFiles() const
{
    // Depends on now(), so the stale set can change between reads while m_files stays the same.
    return tidwick::staleFiles(m_files, now());
}

} // namespace tidwick
