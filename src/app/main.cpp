#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/SettingsFile.h"
#include "app/Shell.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

int main(int argc, char *argv[])
{
    // Widgets only for the tray icon; every window is Qt Quick.
    QApplication app(argc, argv);
    describeApplication(app);
    const LaunchOptions options = LaunchOptions::parse(app);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "tidwick: %s\n", qPrintable(options.error));
        return 2;
    }
    if (options.listScenes) {
        for (const QString &name : sceneNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }

    // The process-wide objects: created once, set for QML before any window
    // loads, kept until the end. AppState joins them here and hands its
    // settings store to the Updater in place of this one:
    //   AppState state(...);
    //   QmlInstance<AppState>::set(&state);
    const std::unique_ptr<QSettings> settings = openSettingsFile();
    Updater updater(*settings, UpdaterConfig::fromBuild(), std::make_shared<SystemClock>(),
                    QDesktopServices::openUrl);
    QmlInstance<Updater>::set(&updater);

    QQmlEngine engine;
    // Qt 6.4 does not look for modules in the resources by default.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    WindowOpener windows(engine);
    QmlInstance<WindowOpener>::set(&windows);
    showUpdateOutcomes(updater, windows);

    if (!options.scene.isEmpty()) {
        SceneContext context{windows, updater};
        photographScene(context, options.scene, options.grab);
        return app.exec();
    }
    if (!windows.open(QStringLiteral("main")))
        return 1;
    updater.start();
    return app.exec();
}
