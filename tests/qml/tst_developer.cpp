// Runs the developer screen's Qt Quick Tests (developer/) against the Tidwick
// module, with AppState over a fixture home whose scanner and tools the
// tests hold, fail and release.

#include "DeveloperFixture.h"
#include "ScreenFixture.h"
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
        if (!m_screens) {
            m_screens = std::make_unique<testing::ScreenFixture>();
            m_developer = std::make_unique<testing::DeveloperFixture>(*m_screens);
            QmlInstance<AppState>::set(&m_screens->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_screens.get());
        engine->rootContext()->setContextProperty(QStringLiteral("developer"), m_developer.get());
    }

    void cleanupTestCase()
    {
        if (m_developer)
            m_developer->releaseTool();
        QmlInstance<AppState>::set(nullptr);
        m_developer.reset();
        m_screens.reset();
    }

private:
    std::unique_ptr<testing::ScreenFixture> m_screens;
    std::unique_ptr<testing::DeveloperFixture> m_developer;
};

QUICK_TEST_MAIN_WITH_SETUP(developer, Setup)

#include "tst_developer.moc"
