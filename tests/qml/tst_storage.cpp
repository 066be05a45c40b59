// Runs the storage map's Qt Quick Tests (storage/) against the Tidwick
// module, with AppState over a fixture home whose storage measurement the
// tests hold and release.

#include "ScreenFixture.h"
#include "StorageFixture.h"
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
            m_fixture = std::make_unique<testing::ScreenFixture>();
            m_storage = std::make_unique<testing::StorageFixture>(*m_fixture);
            QmlInstance<AppState>::set(&m_fixture->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
        engine->rootContext()->setContextProperty(QStringLiteral("storage"), m_storage.get());
    }

    void cleanupTestCase()
    {
        QmlInstance<AppState>::set(nullptr);
        m_storage.reset();
        m_fixture.reset();
    }

private:
    std::unique_ptr<testing::ScreenFixture> m_fixture;
    std::unique_ptr<testing::StorageFixture> m_storage;
};

QUICK_TEST_MAIN_WITH_SETUP(storage, Setup)

#include "tst_storage.moc"
