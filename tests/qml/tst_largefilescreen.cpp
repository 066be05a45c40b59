// Runs the large-file screen's Qt Quick Tests (largefiles/) against the
// Tidwick module, over the screen fixture's AppState with real files.

#include "LargeFilesFixture.h"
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
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!m_screen) {
            m_screen = std::make_unique<testing::ScreenFixture>();
            m_files = std::make_unique<testing::LargeFilesFixture>(*m_screen);
            QmlInstance<AppState>::set(&m_screen->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_screen.get());
        engine->rootContext()->setContextProperty(QStringLiteral("largeFiles"), m_files.get());
    }

    void cleanupTestCase()
    {
        QmlInstance<AppState>::set(nullptr);
        m_files.reset();
        m_screen.reset();
    }

private:
    std::unique_ptr<testing::ScreenFixture> m_screen;
    std::unique_ptr<testing::LargeFilesFixture> m_files;
};

QUICK_TEST_MAIN_WITH_SETUP(largefiles, Setup)

#include "tst_largefilescreen.moc"
