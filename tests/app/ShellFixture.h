#pragma once

// The shell over a real AppState: a fixture home with fake desktop
// services (StateFixture), an Updater, a QML engine and the window opener,
// each set as the QML singleton main would set.

#include "FeedServer.h"
#include "app/AppIconProvider.h"
#include "app/QmlInstances.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/SceneGraphTextures.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <memory>

namespace tidwick::testing {

// Every item under `root`, depth first (delegates of a Repeater are items of
// their parent, not its QObject children).
inline QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        items.append(child);
        items.append(allItems(child));
    }
    return items;
}

// The first item under `root` called `name`, depth first; null for none.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Clicks the middle of an item.
inline void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

class ShellFixture
{
public:
    // With `feed`, the Updater checks that address (loopback HTTP allowed);
    // without one, checks are off and canCheckNow stays false. `prepare`
    // sets the fixture's timing and fakes before the state is created.
    explicit ShellFixture(const QUrl &feed = QUrl(), const std::function<void(StateFixture &)> &prepare = {})
    {
        if (prepare)
            prepare(state);
        UpdaterConfig config;
        config.feed = feed;
        config.runningVersion = QStringLiteral("1.0");
        config.limits.timeLimitMs = 400;
        config.limits.allowLoopbackHttp = true;
        updater = std::make_unique<Updater>(state.store(), config, std::make_shared<SystemClock>(), UrlOpener());
        QmlInstance<AppState>::set(&state.state());
        QmlInstance<Updater>::set(updater.get());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AppIconProvider::install(engine);
        windows = std::make_unique<WindowOpener>(engine);
        QmlInstance<WindowOpener>::set(windows.get());
    }

    ~ShellFixture()
    {
        windows.reset();
        // Windows closed during the test are deleted later; they go now, so
        // that none of their pictures stays cached past the release.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseSceneGraphTextures();
        QmlInstance<WindowOpener>::set(nullptr);
        QmlInstance<Updater>::set(nullptr);
        QmlInstance<AppState>::set(nullptr);
    }

    AppState &appState() { return state.state(); }

    // The main window after the onboarding, shown and exposed.
    QQuickWindow *openMain(bool onboarded = true)
    {
        appState().setHasOnboarded(onboarded);
        return windows->open(QStringLiteral("main"));
    }

    // Past the onboarding, a finished scan that found one cache (a real
    // file) that the panel's quick sweep takes; the cache's path.
    QString readyForQuickSweep()
    {
        const QString cache = state.home.writeText(state.home.homePath("Library/Caches/app/blob"), "cache");
        appState().setHasOnboarded(true);
        appState().setCrumbItems({trashItem(QStringLiteral("cache"), {cache})});
        appState().setScannedAt(appState().now());
        return cache;
    }

    StateFixture state;
    std::unique_ptr<Updater> updater;
    QQmlEngine engine;
    std::unique_ptr<WindowOpener> windows;
};

} // namespace tidwick::testing
