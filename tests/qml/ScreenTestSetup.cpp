/*
 * Wires each Qt Quick Test engine to fixtures that live for the whole run. The first engine
 * creates the ScreenFixture, or the factory's subclass, together with the screen's own fixture,
 * and registers the AppState as the QML instance. Later engines reuse them, and every engine gets
 * the context properties. cleanupTestCase tears them down in reverse order.
 */
#include "ScreenTestSetup.h"

#include "app/QmlInstances.h"
#include "support/SceneGraphTextures.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace tidwick::testing {

ScreenTestSetup::ScreenTestSetup(QString screenName, MakeScreen makeScreen, MakeFixture makeFixture)
    : m_screenName(std::move(screenName)), m_makeScreen(std::move(makeScreen)), m_makeFixture(std::move(makeFixture))
{
}

ScreenTestSetup::~ScreenTestSetup() = default;

void ScreenTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // Qt 6.4 does not look for modules in the resources by default.
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    prepareEngine(*engine);
    // Only the first engine builds the fixtures, and `started` runs once with them.
    if (!m_fixture) {
        m_fixture = m_makeFixture ? m_makeFixture() : std::make_unique<ScreenFixture>();
        if (m_makeScreen)
            m_screen = m_makeScreen(*m_fixture);
        QmlInstance<AppState>::set(&m_fixture->state());
        started();
    }
    engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_fixture.get());
    if (m_screen)
        engine->rootContext()->setContextProperty(m_screenName, m_screen.get());
}

void ScreenTestSetup::cleanupTestCase()
{
    if (m_fixture)
        finishing();
    // The QML instance is cleared first, then the screen fixture goes before the ScreenFixture it
    // holds a reference to.
    QmlInstance<AppState>::set(nullptr);
    m_screen.reset();
    m_fixture.reset();
    // Every test file's window is gone by now.
    releaseSceneGraphTextures();
}

} // namespace tidwick::testing
