/*
 * Builds a fixed, named list of scenes and photographs one of them. Each scene puts the shared
 * AppState and services into one condition and opens the window to photograph. scenes() builds the
 * list once in a function-local static and passes it through withWindowSizeScenes; prepareScene,
 * sceneNames and photographScene all search that same list by name. The caller runs prepareScene
 * over the AppServices before AppState is built, then calls photographScene with a context over
 * that state. photographScene shows the scene, waits its settleMs, saves a PNG and exits the
 * application, so one process captures one scene.
 */
#include "app/Scenes.h"

#include "app/DeveloperScenes.h"
#include "app/FeedFetch.h"
#include "app/LargeFilesScenes.h"
#include "app/OverviewScenes.h"
#include "app/SettingsScenes.h"
#include "app/StorageScenes.h"
#include "app/SweepScenes.h"
#include "app/UninstallerScenes.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"
#include "app/WindowSizeScenes.h"
#include "platform/Notifications.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace tidwick {
namespace {

// The result goes to the updater before the update window is created, so that result is already in
// place when the window loads.
QQuickWindow *showUpdateOutcome(SceneContext &context, const FeedResult &result)
{
    context.updater.present(result);
    return context.windows.open(QStringLiteral("update"));
}

// The update-current scene copies this offer and replaces only its version and build, so the two
// scenes differ in those fields alone.
UpdateOffer sampleOffer()
{
    return UpdateOffer{QStringLiteral("9.4.0"), QStringLiteral("412"),
                       QUrl(QStringLiteral("https://example.org/notes")),
                       QUrl(QStringLiteral("https://example.org/download"))};
}

// One component of qml/shell on its own, `width` points wide, for pieces that
// no window shows yet.
QQuickWindow *showPreview(SceneContext &context, const QString &file, int width)
{
    // The file name is appended to the shell resource prefix and passed as the preview window's
    // source, with `width` as its content width; for example, the updates-section scene loads
    // UpdatesSection.qml at 620 points wide.
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/shell/") + file},
                                 {QStringLiteral("contentWidth"), width}});
}

// The acknowledgements sheet of the About window.
QQuickWindow *showAcknowledgements(SceneContext &context)
{
    QQuickWindow *about = context.windows.open(QStringLiteral("about"));
    // Without an About window there is nothing to call showAcknowledgements on; returning null
    // makes photographScene treat the scene as failed.
    if (!about)
        return nullptr;
    QVariant sheet;
    // If the call fails or returns nothing, `sheet` stays an empty QVariant and its QObject
    // pointer is null. qobject_cast also yields null when the object is not a QQuickWindow, so in
    // either case the scene fails rather than photographing the wrong window.
    QMetaObject::invokeMethod(about, "showAcknowledgements", Q_RETURN_ARG(QVariant, sheet));
    return qobject_cast<QQuickWindow *>(sheet.value<QObject *>());
}

// The main window after the onboarding, on one page.
QQuickWindow *showMainAt(SceneContext &context, SidebarItem page)
{
    // Both settings are made before the main window is created, so it opens already on `page` with
    // onboarding marked done.
    context.state.setHasOnboarded(true);
    context.state.setSelection(page);
    return context.windows.open(QStringLiteral("main"));
}

// The main window with one of its menus open.
QQuickWindow *showMenu(SceneContext &context, const char *menu)
{
    QQuickWindow *window = showMainAt(context, SidebarItem::overview);
    // findChild matches the menu by objectName. When there is no window or no match, the open call
    // is skipped but the window is still returned, so the picture shows the main window without
    // the menu.
    if (QObject *found = window ? window->findChild<QObject *>(QLatin1String(menu)) : nullptr)
        QMetaObject::invokeMethod(found, "open");
    return window;
}

// A finished scan that found something safe to sweep.
void findSomething(AppState &state)
{
    // One safe item of 1,834,000,000 bytes, which is the 1834.0 MB that panel-done reports as
    // swept. Setting scannedAt to the state's own now() marks the scan as just finished.
    CleanupItem caches;
    caches.id = QStringLiteral("caches");
    caches.name = QStringLiteral("App caches");
    caches.bytes = 1'834'000'000;
    caches.safety = Safety::safe;
    state.setCrumbItems({caches});
    state.setScannedAt(state.now());
}

QQuickWindow *showPanel(SceneContext &context, const std::function<void(AppState &)> &prepare)
{
    // As in showMainAt, onboarding is marked done first. `prepare`, when non-empty, then edits the
    // state before the panel window is created; an empty function leaves the state as it is.
    context.state.setHasOnboarded(true);
    if (prepare)
        prepare(context.state);
    return context.windows.open(QStringLiteral("panel"));
}

// The first run at one step, as the main window's smallest content shows it.
auto onboardingAt(OnboardingStep step)
{
    // The step is captured by value and set on the shared state before the preview window loads
    // the onboarding view; the content width is 980 + 48 = 1028 points.
    return [step](SceneContext &context) {
        context.state.setOnboardingStep(step);
        return context.windows.open(
            QStringLiteral("preview"),
            {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/onboarding/OnboardingView.qml")},
             {QStringLiteral("contentWidth"), 980 + 48}});
    };
}

// Scene-only answers of the permission probes.
auto accessIs(PermissionStatus status)
{
    // Replaces the full disk access probe with one that always returns the captured status. It
    // runs as a prepare step, so the probe is in place before AppState is built.
    return [status](AppServices &services) { services.probeFullDiskAccess = [status] { return status; }; };
}

// A desktop where nothing opens a file, a folder or the Trash.
void nothingOpens(AppServices &services)
{
    // Every opener reports failure: openWithDesktop returns false, and both file-manager calls
    // invoke their callback at once with false, without opening anything.
    services.openWithDesktop = [](const QUrl &) { return false; };
    services.showTrashInFileManager = [](std::function<void(bool)> answered) { answered(false); };
    services.showInFileManager = [](const QString &, std::function<void(bool)> answered) { answered(false); };
}

auto notificationsAre(NotificationAuthorization authorization)
{
    return [authorization](AppServices &services) {
        // Each call to the returned function makes a fresh RecordingNotifications, built with the
        // given authorization for both constructor arguments, and puts it in the services before
        // AppState is built.
        services.notifications = std::make_shared<RecordingNotifications>(authorization, authorization);
    };
}

} // namespace

// Add a scene with one line: its name and how to show it.
// The main window's overview opens on a scan of the sample home, whose
// result cross-fades in: those scenes wait for both.
Scene mainScene(QString name, std::function<QQuickWindow *(SceneContext &)> show)
{
    // Positional initialisation leaves `prepare` empty and sets settleMs to 2500 instead of the
    // default 700.
    return {std::move(name), std::move(show), {}, 2500};
}

auto atPage(SidebarItem page)
{
    // The page is captured by value, so each table entry keeps its own page after atPage returns.
    return [page](SceneContext &context) { return showMainAt(context, page); };
}

const std::vector<Scene> &scenes()
{
    using Step = OnboardingStep;
    using Status = PermissionStatus;
    using Auth = NotificationAuthorization;
    // Built on the first call and kept for the life of the process. Entries either list name, show
    // and an optional prepare positionally, or use designated initialisers to set settleMs. An
    // entry that sets neither prepare nor settleMs gets no prepare step and 700 ms. The list that
    // withWindowSizeScenes returns is the one every lookup searches.
    static const std::vector<Scene> all = withWindowSizeScenes({
        {QStringLiteral("main"), [](SceneContext &c) { return c.windows.open(QStringLiteral("main")); }},
        mainScene(QStringLiteral("main-overview"), atPage(SidebarItem::overview)),
        mainScene(QStringLiteral("main-sweep"), atPage(SidebarItem::sweep)),
        mainScene(QStringLiteral("main-developer"), atPage(SidebarItem::developer)),
        mainScene(QStringLiteral("main-uninstaller"), atPage(SidebarItem::uninstaller)),
        mainScene(QStringLiteral("main-storage"), atPage(SidebarItem::storage)),
        mainScene(QStringLiteral("main-large"), atPage(SidebarItem::large)),
        mainScene(QStringLiteral("main-settings"), atPage(SidebarItem::settings)),
        mainScene(QStringLiteral("menu-application"), [](SceneContext &c) { return showMenu(c, "applicationMenu"); }),
        mainScene(QStringLiteral("menu-sweep"), [](SceneContext &c) { return showMenu(c, "sweepMenu"); }),
        {QStringLiteral("panel"), [](SceneContext &c) { return showPanel(c, {}); }},
        {QStringLiteral("panel-ready"), [](SceneContext &c) { return showPanel(c, findSomething); }},
        {QStringLiteral("panel-sweeping"),
         [](SceneContext &c) {
             // Starts from panel-ready's found item, then marks the sweep as running in both the
             // state's sweeping flag and the menu bar phase.
             return showPanel(c, [](AppState &state) {
                 findSomething(state);
                 state.setIsSweeping(true);
                 state.setMenuBarPhase(MenuBarPhase::sweeping);
             });
         }},
        {QStringLiteral("panel-done"),
         [](SceneContext &c) {
             // No item is found first; the panel gets only the finished numbers: 1834.0 MB swept,
             // one trashed path pair, and the done phase.
             return showPanel(c, [](AppState &state) {
                 state.setMenuBarSweptMB(1834.0);
                 state.setMenuBarTrashed({{QStringLiteral("/caches"), QStringLiteral("/Trash/caches")}});
                 state.setMenuBarPhase(MenuBarPhase::done);
             });
         }},
        {QStringLiteral("about"), [](SceneContext &c) { return c.windows.open(QStringLiteral("about")); }},
        {QStringLiteral("acknowledgements"), showAcknowledgements},
        {QStringLiteral("updates-section"),
         [](SceneContext &c) { return showPreview(c, QStringLiteral("UpdatesSection.qml"), 620); }},
        {QStringLiteral("update-available"),
         [](SceneContext &c) { return showUpdateOutcome(c, FeedResult{sampleOffer()}); }},
        {QStringLiteral("update-current"),
         [](SceneContext &c) {
             // The copied offer names the running application's version with an empty build, while
             // keeping the sample URLs.
             UpdateOffer same = sampleOffer();
             same.version = QCoreApplication::applicationVersion();
             same.build.clear();
             return showUpdateOutcome(c, FeedResult{same});
         }},
        {QStringLiteral("update-failed"),
         [](SceneContext &c) { return showUpdateOutcome(c, FeedResult{std::nullopt, FeedFailure::unreachable}); }},
        {QStringLiteral("onboarding-welcome"), onboardingAt(Step::welcome)},
        {QStringLiteral("onboarding-access"), onboardingAt(Step::access), accessIs(Status::denied)},
        {QStringLiteral("onboarding-access-granted"), onboardingAt(Step::access), accessIs(Status::granted)},
        {QStringLiteral("onboarding-notifications"), onboardingAt(Step::notifications), notificationsAre(Auth::notDetermined)},
        {QStringLiteral("onboarding-notifications-granted"), onboardingAt(Step::notifications), notificationsAre(Auth::authorized)},
        {QStringLiteral("onboarding-notifications-denied"), onboardingAt(Step::notifications), notificationsAre(Auth::denied)},
        {QStringLiteral("overview-idle"), [](SceneContext &c) { return showOverview(c, OverviewScene::idle); }},
        {QStringLiteral("overview-scanning"), [](SceneContext &c) { return showOverview(c, OverviewScene::scanning); }},
        {QStringLiteral("overview-done"), [](SceneContext &c) { return showOverview(c, OverviewScene::done); }},
        {QStringLiteral("overview-success"), [](SceneContext &c) { return showOverview(c, OverviewScene::success); }},
        {QStringLiteral("overview-success-nothing-opens"),
         [](SceneContext &c) {
             // The Trash is opened after the overview window exists. This scene's prepare step,
             // nothingOpens, has already replaced the services that openTrash runs against.
             QQuickWindow *window = showOverview(c, OverviewScene::success);
             c.state.openTrash();
             return window;
         },
         nothingOpens},
        {QStringLiteral("overview-spotless"), [](SceneContext &c) { return showOverview(c, OverviewScene::spotless); }},
        {QStringLiteral("settings"), [](SceneContext &c) { return showSettings(c, SettingsScene::form); }},
        {QStringLiteral("settings-notifications-denied"),
         [](SceneContext &c) { return showSettings(c, SettingsScene::notificationsDenied); }, notificationsAre(Auth::denied)},
        {.name = QStringLiteral("overview-sample-scan"),
         .show = [](SceneContext &c) { return showOverview(c, OverviewScene::sampleScan); },
         .settleMs = 2500},
        // The developer files screen.
        {.name = QStringLiteral("developer-sample"),
         .show = [](SceneContext &c) { return showDeveloper(c, DeveloperScene::sample); },
         .settleMs = 2500},
        {QStringLiteral("developer-looking"), [](SceneContext &c) { return showDeveloper(c, DeveloperScene::looking); },
         holdDeveloperScan},
        {QStringLiteral("developer-empty"), [](SceneContext &c) { return showDeveloper(c, DeveloperScene::empty); }},
        {.name = QStringLiteral("sweep-review"), .show = [](SceneContext &c) { return showSweep(c, SweepScene::review); }, .settleMs = 2500},
        {QStringLiteral("sweep-empty"), [](SceneContext &c) { return showSweep(c, SweepScene::empty); }},
        {QStringLiteral("sweep-scanning"), [](SceneContext &c) { return showSweep(c, SweepScene::scanning); }},
        {.name = QStringLiteral("large-files"), .show = [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::sample); }, .settleMs = 2500},
        {QStringLiteral("large-files-searching"), [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::searching); }},
        {QStringLiteral("large-files-none-found"), [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::noneFound); }},
        {QStringLiteral("large-files-all-hidden"), [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::allHidden); }},
        {.name = QStringLiteral("large-files-preview-picture"), .show = [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::previewPicture); }, .settleMs = 1500},
        {.name = QStringLiteral("large-files-preview-text"), .show = [](SceneContext &c) { return showLargeFiles(c, LargeFilesScene::previewText); }, .settleMs = 1500},
        // The storage map over a measurement of the sample home.
        {.name = QStringLiteral("storage-measuring"),
         .show = [](SceneContext &c) { return showStorage(c, StorageScene::measuring); },
         .prepare = holdStorageWalks},
        {.name = QStringLiteral("storage-root"), .show = [](SceneContext &c) { return showStorage(c, StorageScene::root); }, .settleMs = 2500},
        {.name = QStringLiteral("storage-hovered"), .show = [](SceneContext &c) { return showStorage(c, StorageScene::hovered); }, .settleMs = 2500},
        {.name = QStringLiteral("storage-deep"), .show = [](SceneContext &c) { return showStorage(c, StorageScene::deep); }, .settleMs = 2500},
        // The uninstaller screen.
        {.name = QStringLiteral("uninstaller-grid"),
         .show = [](SceneContext &c) { return showUninstaller(c, UninstallerScene::grid); }, .settleMs = 2500},
        {.name = QStringLiteral("uninstaller-no-match"),
         .show = [](SceneContext &c) { return showUninstaller(c, UninstallerScene::noMatch); }, .settleMs = 2500},
        {QStringLiteral("uninstaller-empty"), [](SceneContext &c) { return showUninstaller(c, UninstallerScene::empty); },
         listNoApps},
        {.name = QStringLiteral("uninstaller-quit"),
         .show = [](SceneContext &c) { return showUninstaller(c, UninstallerScene::askToQuit); },
         .prepare = runChosenApp, .settleMs = 2500},
        {.name = QStringLiteral("uninstaller-banner"),
         .show = [](SceneContext &c) { return showUninstaller(c, UninstallerScene::banner); }, .settleMs = 2500},
    });
    return all;
}

void prepareScene(const QString &name, AppServices &services)
{
    // Every entry with a matching name runs its prepare step, not just the first. An unknown name,
    // or a scene without prepare, leaves the services unchanged.
    for (const Scene &scene : scenes()) {
        if (scene.name == name && scene.prepare)
            scene.prepare(services);
    }
}

QStringList sceneNames()
{
    // Names come in table order, including those added by withWindowSizeScenes; a repeated name
    // appears as often as it occurs.
    QStringList names;
    for (const Scene &scene : scenes())
        names.append(scene.name);
    return names;
}

void photographScene(SceneContext &context, const QString &name, const QString &output)
{
    // find_if takes the first scene with the name. scenes() returns the same static vector on
    // every call, so both iterators belong to one container.
    const auto found = std::find_if(scenes().begin(), scenes().end(),
                                    [&](const Scene &scene) { return scene.name == name; });
    QQuickWindow *window = found == scenes().end() ? nullptr : found->show(context);
    // For an unknown name or a null window, the exit is queued on the event loop instead of made
    // at once, because QCoreApplication::exit does nothing while no event loop is running.
    if (!window) {
        qWarning("The scene \"%s\" could not be shown.", qPrintable(name));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    // The QPointer becomes null if the window is destroyed during the wait; the grab is then
    // skipped and the run exits with 1.
    QPointer<QQuickWindow> target(window);
    // After settleMs (700 ms by default, 2500 for most main-window scenes) the window is grabbed.
    // A null image and a failed save both give exit code 1, and only a written PNG gives 0.
    QTimer::singleShot(found->settleMs, qApp, [target, output] {
        const QImage image = target ? target->grabWindow() : QImage();
        const bool written = !image.isNull() && image.save(output, "PNG");
        if (!written)
            qWarning("Could not write %s.", qPrintable(output));
        QCoreApplication::exit(written ? 0 : 1);
    });
}

} // namespace tidwick
