// Runs the sweep review's Qt Quick Tests (sweep/) against the Tidwick
// module, with AppState over a fixture home whose scanners and removal the
// tests hold and release.

#include "SweepFixture.h"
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
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!m_fixture) {
            m_fixture = std::make_unique<testing::SweepFixture>();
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
    std::unique_ptr<testing::SweepFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(sweep, Setup)

#include "tst_sweep.moc"
