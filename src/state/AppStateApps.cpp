// The uninstaller's application list: the scan that fills it, the search
// and order the grid shows, and the application the detail panel shows.
#include "state/AppState.h"

#include "model/Formatters.h"
#include "model/IgnoreList.h"
#include "scan/RealPlaces.h"
#include "state/AppList.h"
#include "state/AppListModel.h"
#include "state/Background.h"

#include <mutex>

namespace tidwick {

// One application scan: what it captured when it started, and what it has
// gathered so far. The ignore list is not among them: the user may change
// it while the scan runs, and what is stored follows the list of that moment.
struct AppScanRun {
    bool access = false;
    bool wasEmpty = false;  // the grid fills live only when it started empty
    qsizetype pending = 0;
    QList<InstalledApp> results;
};

// What the scan's bundles claim in ~/Library, so that no application's
// parts take another's files; read once, by the first inspection.
class ScanClaims
{
public:
    explicit ScanClaims(QStringList bundles) : m_bundles(std::move(bundles)) {}
    const InstalledClaims &claims()
    {
        std::call_once(m_once, [this] { m_claims = installedClaims(m_bundles); });
        return m_claims;
    }

private:
    QStringList m_bundles;
    std::once_flag m_once;
    InstalledClaims m_claims;
};

void AppState::connectAppListNotices()
{
    m_appList = new AppListModel([this] { return now(); }, this);
    connect(this, &AppState::appsChanged, this, [this] {
        if (!m_appendingApp)
            m_appList->sync(visibleApps());
        appListInputsChanged();
    });
    for (auto changed : {&AppState::appQueryChanged, &AppState::appSortChanged})
        connect(this, changed, this, [this] {
            const auto shown = selectedApp();
            m_appList->sync(visibleApps());
            // A keystroke that leaves the same application in the panel
            // must not make the panel's rows anew.
            if (selectedApp() != shown)
                appListInputsChanged();
        });
    for (auto changed : {&AppState::selectedAppIDChanged, &AppState::excludedAppPartsChanged})
        connect(this, changed, this, &AppState::appListInputsChanged);
}

// The grid is up to date here; the highlight and the panel follow it.
void AppState::appListInputsChanged()
{
    const auto shown = selectedApp();
    m_appList->setSelectedPath(shown ? shown->url : QString());
    emit selectedAppChanged();
}

void AppState::scanApps(bool force)
{
    if (m_isScanningApps || (!force && scannedRecently(m_appsScannedAt, now())))
        return;
    const QStringList bundles = m_services.scanners.listAppBundles(m_services.env);
    auto run = std::make_shared<AppScanRun>();
    run->access = m_fullDiskAccess == PermissionStatus::granted;
    run->wasEmpty = m_apps.isEmpty();
    run->pending = bundles.size();
    setIsScanningApps(true);
    const TaskHandle task = makeTask();
    setAppScanTask(task);
    if (bundles.isEmpty())
        return finishAppScan(task, run);
    auto claims = std::make_shared<ScanClaims>(bundles);
    for (const QString &bundle : bundles) {
        runInBackground(
            diskPool(), this,
            [env = m_services.env, inspect = m_services.scanners.inspectApp, bundle, claims,
             access = run->access, stop = task->stopToken()] {
                return withRealPlaces(inspect(env, bundle, access, claims->claims(), stop));
            },
            [this, task, run](std::optional<InstalledApp> app) { takeInspectedApp(task, run, std::move(app)); });
    }
}

void AppState::takeInspectedApp(const TaskHandle &task, const std::shared_ptr<AppScanRun> &run,
                                std::optional<InstalledApp> app)
{
    if (app) {
        run->results.append(*app);
        const auto kept = currentIgnoreList().filterApp(*app);
        if (kept && run->wasEmpty && !task->isCancelled())
            appendScannedApp(*kept);
    }
    if (--run->pending == 0)
        finishAppScan(task, run);
}

void AppState::appendScannedApp(const InstalledApp &app)
{
    m_apps.append(app);
    // The grid takes the one new row where the full sort would put it.
    if (matchesAppQuery(app, normalizedAppQuery(m_appQuery))) {
        const AppOrder order(m_appSort, now());
        m_appList->insertApp(visibleInsertionRow(m_appList->rows(), app, order), app);
    }
    m_appendingApp = true;
    emit appsChanged();
    m_appendingApp = false;
}

void AppState::finishAppScan(const TaskHandle &task, const std::shared_ptr<AppScanRun> &run)
{
    if (!task->isCancelled()) {
        setApps(currentIgnoreList().filterApps(run->results));
        setAppsScannedAt(now());
    }
    setIsScanningApps(false);
    task->finish();
}

QList<InstalledApp> AppState::visibleApps() const
{
    return tidwick::visibleApps(m_apps, m_appQuery, m_appSort, now());
}

std::optional<InstalledApp> AppState::selectedApp() const
{
    // The grid holds the visible list already; its first row is the
    // fallback the screen highlights.
    return tidwick::selectedApp(m_apps, m_selectedAppID, m_appList->rows());
}

QList<AppPart> AppState::partsToRemove(const InstalledApp &app) const
{
    return tidwick::partsToRemove(app, m_excludedAppParts);
}

double AppState::removalMB() const
{
    const auto shown = selectedApp();
    return shown ? megabytesOf(partsToRemove(*shown)) : 0.0;
}

QString AppState::removalText() const
{
    return megabytesText(removalMB());
}

AppListModel *AppState::appList() const
{
    return m_appList;
}

QVariant AppState::selectedAppValue() const
{
    const auto shown = selectedApp();
    return shown ? QVariant(appDetails(*shown, m_excludedAppParts, now())) : QVariant();
}

QVariantList AppState::selectedAppPartList() const
{
    const auto shown = selectedApp();
    return shown ? appPartRows(*shown, m_excludedAppParts, m_services.env.home) : QVariantList();
}

void AppState::chooseApp(const QString &path)
{
    setSelectedAppIDText(path);
    setUninstallResult(std::nullopt);
}

void AppState::setAppPartChecked(const QString &path, bool checked)
{
    QSet<QString> excluded = m_excludedAppParts;
    if (checked)
        excluded.remove(path);
    else
        excluded.insert(path);
    setExcludedAppParts(excluded);
}

} // namespace tidwick
