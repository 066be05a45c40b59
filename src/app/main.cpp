#include "app/AppIconProvider.h"
#include "app/DisplayCheck.h"
#include "app/FolderDialog.h"
#include "app/MenuBarExtra.h"
#include "app/NextAction.h"
#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/Shell.h"
#include "app/SingleInstance.h"
#include "app/TrayWatch.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"
#include "design/Typography.h"
#include "platform/DesktopOpener.h"
#include "platform/FileManagerReveal.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/HistoryStore.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsStore.h"
#include "platform/TrashView.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

// How long the desktop's opener may run before it counts as showing what
// it was given: one that fails says so at once.
constexpr double desktopOpenerSettleSeconds = 5;

// Answers what only prints (parse() ends the process for --help and
// --version); false when the options go on to a window.
bool answeredInPrint(const LaunchOptions &options, int &exitCode)
{
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "tidwick: %s\n", qPrintable(options.error));
        exitCode = 2;
        return true;
    }
    if (options.listScenes) {
        for (const QString &name : sceneNames())
            std::printf("%s\n", qPrintable(name));
        exitCode = 0;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    int exitCode = 0;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    {
        // Before the window system is touched: what only prints works
        // without a display, and so does the answer to a mistyped option,
        // which comes first and alone on any display.
        const QStringList own = withoutQtOptions(arguments);
        const std::optional<QString> missing = missingDisplay(arguments, environment);
        if (printsOnly(arguments) || missing || LaunchOptions::hasMistake(own)) {
            const QCoreApplication core(argc, argv);
            describeProgram();
            if (answeredInPrint(LaunchOptions::parse(own), exitCode))
                return exitCode;
        }
        if (missing) {
            std::fprintf(stderr, "%s\n", qPrintable(*missing));
            return 1;
        }
    }
    // Widgets only for the tray icon; every window is Qt Quick.
    std::optional<WindowSystemStart> starting(std::in_place, unreachableDisplay(arguments, environment));
    QApplication app(argc, argv);
    starting.reset();
    describeApplication(app);
    const LaunchOptions options = LaunchOptions::parse(app);
    if (answeredInPrint(options, exitCode))
        return exitCode;

    // One Tidwick per session: a second start brings the first forward and
    // ends here. A scene is a picture, not the user's Tidwick: it neither
    // hands over nor answers.
    std::unique_ptr<SingleInstance> instance;
    if (options.scene.isEmpty()) {
        instance = std::make_unique<SingleInstance>(ownBundleIdentifier);
        switch (instance->claim(QDBusConnection::sessionBus(), lockFolder())) {
        case SingleInstance::Claim::running:
            break;
        case SingleInstance::Claim::handedOver:
            return 0;
        case SingleInstance::Claim::failed:
            std::fprintf(stderr, "tidwick: %s\n", qPrintable(instance->problem()));
            return 1;
        }
    }
    loadDigitsFaces();

    // The process-wide objects: created once, set for QML before any window
    // loads, kept until the end.
    auto settings = std::make_shared<SettingsStore>(defaultSettingsPath(ownBundleIdentifier));
    auto notifications = std::make_shared<FreedesktopNotifications>(QDBusConnection::sessionBus(),
                                                                    settings.get());
    AppServices services =
        AppServices::forEnvironment(Environment::fromProcess(), settings, notifications);
    services.history = std::make_shared<HistoryStore>(defaultHistoryFolder(ownBundleIdentifier));
    services.openURL = QDesktopServices::openUrl;
    services.settingsSaveProblem = [path = settings->path()] { return settingsSaveProblem(path); };
    services.showTrashInFileManager = [](std::function<void(bool)> answered) {
        showTrashInFileManager(QDBusConnection::sessionBus(), std::move(answered));
    };
    services.trashHandlerRegistered = [folders = HandlerFolders::fromEnvironment(environment)] {
        return trashHandlerRegistered(folders);
    };
    services.openWithDesktop = [](const QUrl &url) {
        return openWithDesktop(DesktopOpener::find(qEnvironmentVariable("PATH")), url, desktopOpenerSettleSeconds);
    };
    services.showInFileManager = [](const QString &path, std::function<void(bool)> answered) {
        revealInFileManager(path, QDBusConnection::sessionBus(), std::move(answered));
    };
    services.chooseFolders = tidwick::chooseFolders;
    services.isApplicationActive = [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    // The windows come after the state (and go before it); until then, and
    // after, there is nothing to bring forward.
    QPointer<WindowOpener> windowsForState;
    services.activateApplication = [&windowsForState] {
        if (windowsForState)
            windowsForState->open(QStringLiteral("main"));
    };
    // A click on our notification asks for the window as a second start does.
    notifications->setOpenRequested(services.activateApplication);
    if (!options.scene.isEmpty())
        prepareScene(options.scene, services);
    AppState state(std::move(services));
    QmlInstance<AppState>::set(&state);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, &AppState::shutdown);
    NextAction nextAction([&state] { state.clearOpenProblem(); });
    app.installEventFilter(&nextAction);

    Updater updater(*settings, UpdaterConfig::fromBuild(), std::make_shared<SystemClock>(),
                    QDesktopServices::openUrl);
    QmlInstance<Updater>::set(&updater);

    QQmlEngine engine;
    // Qt 6.4 does not look for modules in the resources by default.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppIconProvider::install(engine);
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    WindowOpener windows(engine);
    QmlInstance<WindowOpener>::set(&windows);
    windowsForState = &windows;
    showUpdateOutcomes(updater, windows);

    if (!options.scene.isEmpty()) {
        SceneContext context{windows, updater, state};
        photographScene(context, options.scene, options.grab);
        return app.exec();
    }
    if (!windows.open(QStringLiteral("main")))
        return 1;
    comeForwardWhenAsked(*instance, windows);
    // Qt's own tray check decides once whether the bus has a tray, for good:
    // it is asked only when the watch has seen one.
    TrayWatch tray(QDBusConnection::sessionBus(), x11TrayPresent);
    MenuBarExtra menuBarExtra(state, windows, tray);
    updater.start();
    return app.exec();
}
