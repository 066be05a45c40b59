// Runs the QML tests in qml/ against the Tidwick module, with an Updater whose
// feed is served slowly on 127.0.0.1 so that a check stays under way for a while.

#include "FeedServer.h"
#include "app/QmlInstances.h"
#include "platform/SettingsStore.h"
#include "app/Updater.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt 6.4 does not look for modules in the resources by default.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_server.trickle(50);
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.plist")));
        UpdaterConfig config;
        config.feed = m_server.url();
        config.runningVersion = QStringLiteral("1.0");
        config.limits.timeLimitMs = 400;
        config.limits.allowLoopbackHttp = true;
        m_updater = std::make_unique<Updater>(*m_store, config, std::make_shared<SystemClock>(), UrlOpener());
        QmlInstance<Updater>::set(m_updater.get());
    }

    void cleanupTestCase() { QmlInstance<Updater>::set(nullptr); }

private:
    QTemporaryDir m_dir;
    testing::FeedServer m_server;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Updater> m_updater;
};

QUICK_TEST_MAIN_WITH_SETUP(shellviews, Setup)

#include "tst_shellviews.moc"
