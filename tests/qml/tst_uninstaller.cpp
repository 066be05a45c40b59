// Runs the uninstaller's Qt Quick Tests (uninstaller/) against the Tidwick
// module, with AppState over a fixture home of real application bundles
// whose scan, running state and quits the tests decide.

#include "ScreenFixture.h"
#include "UninstallerFixture.h"
#include "app/AppIconProvider.h"
#include "app/QmlInstances.h"

#include <QQmlContext>
#include <QQmlEngine>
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
        AppIconProvider::install(*engine);
        if (!m_screens) {
            m_screens = std::make_unique<testing::ScreenFixture>();
            m_uninstaller = std::make_unique<testing::UninstallerFixture>(*m_screens);
            QmlInstance<AppState>::set(&m_screens->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_screens.get());
        engine->rootContext()->setContextProperty(QStringLiteral("uninstaller"), m_uninstaller.get());
    }

    void cleanupTestCase()
    {
        QmlInstance<AppState>::set(nullptr);
        m_uninstaller.reset();
        m_screens.reset();
    }

private:
    std::unique_ptr<testing::ScreenFixture> m_screens;
    std::unique_ptr<testing::UninstallerFixture> m_uninstaller;
};

QUICK_TEST_MAIN_WITH_SETUP(uninstaller, Setup)

#include "tst_uninstaller.moc"
