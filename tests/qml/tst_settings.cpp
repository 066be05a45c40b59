// Runs the settings form's Qt Quick Tests (settings/) against the Tidwick
// module, with AppState over a fixture home whose notification centre and
// folder chooser the tests answer.

#include "ScreenFixture.h"
#include "SettingsFixture.h"
#include "app/QmlInstances.h"
#include "app/Updater.h"
#include "platform/SettingsStore.h"

#include <QQmlContext>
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
        if (!m_screens) {
            m_screens = std::make_unique<testing::ScreenFixture>();
            m_settings = std::make_unique<testing::SettingsFixture>(*m_screens);
            QmlInstance<AppState>::set(&m_screens->state());
            // The updates section's own settings; its feed is never asked.
            m_updaterStore = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("updater.plist")));
            m_updater = std::make_unique<Updater>(*m_updaterStore, UpdaterConfig(),
                                                  std::make_shared<SystemClock>(), UrlOpener());
            QmlInstance<Updater>::set(m_updater.get());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_screens.get());
        engine->rootContext()->setContextProperty(QStringLiteral("settings"), m_settings.get());
    }

    void cleanupTestCase()
    {
        QmlInstance<AppState>::set(nullptr);
        QmlInstance<Updater>::set(nullptr);
        m_settings.reset();
        m_screens.reset();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_updaterStore;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<testing::ScreenFixture> m_screens;
    std::unique_ptr<testing::SettingsFixture> m_settings;
};

QUICK_TEST_MAIN_WITH_SETUP(settings, Setup)

#include "tst_settings.moc"
