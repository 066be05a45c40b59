// Runs the overview's Qt Quick Tests (overview/) against the Tidwick module,
// with AppState over a fixture home whose scanners the tests hold and release.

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
    // Called once per test file, each with an engine of its own; the state
    // lives for the whole run and each test starts it afresh.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt 6.4 does not look for modules in the resources by default.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!m_fixture) {
            m_fixture = std::make_unique<testing::ScreenFixture>();
            QmlInstance<AppState>::set(&m_fixture->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
    }

    void cleanupTestCase()
    {
        QmlInstance<AppState>::set(nullptr);
        m_fixture.reset();
    }

private:
    std::unique_ptr<testing::ScreenFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(overview, Setup)

#include "tst_overview.moc"
