/*
 * Puts the shared AppState into one overview phase and opens the overview alone in a preview
 * window. prepare first sets Full Disk Access and the sample disk. Then, by scene, it fills
 * made-up findings, scan progress or a sweep result, or it starts a real scan. showOverview runs
 * this on the registered AppState and opens a window sized to the detail column. Without an
 * AppState instance nothing opens and null is returned.
 */
#include "app/OverviewScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "state/AppState.h"

#include <QQuickWindow>

namespace tidwick {
namespace {

// Decimal units: 494'380 * megabyte is 494.38 GB.
constexpr qint64 gigabyte = 1'000'000'000;
constexpr qint64 megabyte = 1'000'000;

CleanupItem finding(const QString &name, qint64 bytes, Safety safety)
{
    // The name doubles as the id.
    CleanupItem item;
    item.id = name;
    item.name = name;
    item.bytes = bytes;
    item.safety = safety;
    return item;
}

// A volume of 494 GB, measured category by category; `complete` adds the
// last categories and closes the measurement.
DiskUsage sampleDisk(bool complete, bool withoutPrivateFolders)
{
    DiskUsage disk;
    disk.volumeName = QStringLiteral("Macintosh HD");
    // Example: 137,200 of 494,380 MB are free. The measured categories sum to 115,700 MB, then
    // 163,900 MB with media, then 195,400 MB once documents complete the measurement.
    disk.totalBytes = 494'380 * megabyte;
    disk.freeBytes = 137'200 * megabyte;
    disk.purgeableBytes = 8'600 * megabyte;
    disk.systemBytes = 23 * gigabyte;
    disk.measured[DiskCategory::apps] = 61'400 * megabyte;
    disk.measured[DiskCategory::developer] = 54'300 * megabyte;
    if (withoutPrivateFolders) {
        // Without access, media and documents are listed as skipped instead of measured, and
        // `complete` only sets isComplete.
        disk.skipped = {DiskCategory::media, DiskCategory::documents};
    } else {
        disk.measured[DiskCategory::media] = 48'200 * megabyte;
        if (complete)
            disk.measured[DiskCategory::documents] = 31'500 * megabyte;
    }
    disk.isComplete = complete;
    return disk;
}

// Findings in every category: 678 MB of them ready to sweep.
void fillFindings(AppState &state, bool withBackups)
{
    state.setCrumbItems({finding(QStringLiteral("Browser caches"), 412 * megabyte, Safety::safe),
                         finding(QStringLiteral("Old logs"), 86 * megabyte, Safety::regenerates)});
    state.setDownloadItems({finding(QStringLiteral("Installer.dmg"), 1'240 * megabyte, Safety::review)});
    state.setLeftoverItems({finding(QStringLiteral("Old Editor"), 180 * megabyte, Safety::safe),
                            finding(QStringLiteral("Game Launcher"), 64 * megabyte, Safety::review)});
    // Backups appear only when the scene has access.
    state.setBackupItems(withBackups ? QList<CleanupItem>{finding(QStringLiteral("Ann’s iPhone"), 8'400 * megabyte,
                                                                  Safety::review)}
                                     : QList<CleanupItem>());
    DevSection derived;
    derived.id = derived.name = QStringLiteral("Xcode DerivedData");
    derived.items = {finding(QStringLiteral("DerivedData"), 6'100 * megabyte, Safety::regenerates)};
    state.setDevSections(QList<DevSection>{derived});
    LargeFile film;
    film.url = state.environment().home + QStringLiteral("/Movies/Holiday 2019.mov");
    film.bytes = 3'200 * megabyte;
    film.kind = FileKind::video;
    // Dated from the state's own clock, so the file's age is the same in every picture.
    film.since = state.now().addDays(-800);
    state.setFiles({film});
}

void prepare(AppState &state, OverviewScene scene)
{
    // Done is the only scene without access: it shows denied Full Disk Access, skipped categories
    // and no backups.
    const bool access = scene != OverviewScene::done;
    state.setFullDiskAccess(access ? PermissionStatus::granted : PermissionStatus::denied);
    // Only idle gets an unfinished measurement.
    state.setDisk(sampleDisk(scene != OverviewScene::idle, !access));
    switch (scene) {
    case OverviewScene::idle:
        break;
    case OverviewScene::scanning:
        fillFindings(state, access);
        state.setScanLocation(QStringLiteral("~/Library/Developer/Xcode/DerivedData"));
        // Three categories show as finished while the location names the folder being read now.
        state.setFinishedCategories({ScanCategory::crumbs, ScanCategory::developer, ScanCategory::largeFiles});
        state.setScanPhase(ScanPhase::scanning);
        break;
    case OverviewScene::done:
        fillFindings(state, access);
        state.setFinishedCategories({});
        state.setScanPhase(ScanPhase::done);
        break;
    case OverviewScene::success:
        // No findings are filled here; the success card shows only the freed total and the Trash
        // flags.
        state.setFreedMB(1'834.2);
        state.setSweptToTrash(true);
        state.setSweptSomeToTrash(true);
        state.setScanPhase(ScanPhase::success);
        break;
    case OverviewScene::spotless:
        state.setScanPhase(ScanPhase::empty);
        break;
    case OverviewScene::sampleScan:
        // The disk is refreshed first, replacing the sample figures set above before the real scan
        // starts.
        state.refreshDisk();
        state.startScan(true);
        break;
    }
}

} // namespace

QQuickWindow *showOverview(SceneContext &context, OverviewScene scene)
{
    AppState *state = QmlInstance<AppState>::get();
    if (!state)
        return nullptr;
    // The state is prepared before the window opens, so the view binds to it already in that
    // phase.
    prepare(*state, scene);
    // The detail column beside a 216-point sidebar in the smallest main window.
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/overview/OverviewView.qml")},
                                 {QStringLiteral("contentWidth"), 764},
                                 {QStringLiteral("contentHeight"), 680},
                                 {QStringLiteral("margin"), 0}});
}

} // namespace tidwick
