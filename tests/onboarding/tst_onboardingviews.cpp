// Runs the QML tests in qml/ against the Tidwick module, with a real
// AppState over a fixture whose permission answers the tests set through
// the context property `fixture`.

#include "ScriptedNotifications.h"
#include "app/QmlInstances.h"
#include "platform/SettingsURL.h"
#include "statesupport/StateFixture.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

std::optional<NotificationAuthorization> authorizationNamed(const QString &name)
{
    if (name == QLatin1String("notDetermined"))
        return NotificationAuthorization::notDetermined;
    if (name == QLatin1String("denied"))
        return NotificationAuthorization::denied;
    if (name == QLatin1String("authorized"))
        return NotificationAuthorization::authorized;
    return std::nullopt;
}

} // namespace

// What the QML tests may change about the machine, and what they may ask of it.
class FixtureControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool settingsPanesExist READ settingsPanesExist CONSTANT)
public:
    FixtureControl(StateFixture &fixture, ScriptedNotifications &notifications)
        : m_fixture(fixture), m_notifications(notifications)
    {
    }

    bool settingsPanesExist() const { return settingsURLHasTarget(QUrl(fullDiskAccessSettingsURL)); }

    // What the Full Disk Access probe answers from now on (a PermissionStatus).
    Q_INVOKABLE void setAccess(int status) { m_fixture.access = PermissionStatus(status); }

    // What the notification service reports now, and after a request.
    // False for a name that is no authorization.
    Q_INVOKABLE bool setNotifications(const QString &now, const QString &afterRequest)
    {
        const auto current = authorizationNamed(now);
        const auto after = authorizationNamed(afterRequest);
        if (!current || !after)
            return false;
        m_notifications.current = *current;
        m_notifications.afterRequest = *after;
        return true;
    }

    // What the desktop tells the application when the user comes back to it.
    Q_INVOKABLE void becomeActive() { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }
    Q_INVOKABLE int accessProbes() const { return m_fixture.accessProbes; }

    Q_INVOKABLE void holdNotificationAnswer() { m_notifications.hold(); }
    Q_INVOKABLE void releaseNotificationAnswer() { m_notifications.release(); }
    Q_INVOKABLE int notificationRequests() const { return m_notifications.requests; }
    Q_INVOKABLE int openedURLs() const { return int(m_fixture.openedURLs.size()); }

    // The state of a first launch: nothing decided, the answers back to
    // their defaults, no request or watch under way. False when a request
    // would not end.
    Q_INVOKABLE bool firstRun()
    {
        m_notifications.release();
        AppState &state = m_fixture.state();
        if (!QTest::qWaitFor([&] { return !state.isRequestingNotifications(); }))
            return false;
        state.cancelAccessWatch();
        setNotifications(QStringLiteral("notDetermined"), QStringLiteral("authorized"));
        m_fixture.access = PermissionStatus::granted;
        state.setFullDiskAccess(PermissionStatus::granted);
        state.setNotificationStatus(PermissionStatus::notDetermined);
        state.setRemindWhenReady(true);
        state.setHasOnboarded(false);
        state.setOnboardingStep(OnboardingStep::welcome);
        m_fixture.openedURLs.clear();
        m_notifications.requests = 0;
        return true;
    }

private:
    StateFixture &m_fixture;
    ScriptedNotifications &m_notifications;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt 6.4 does not look for modules in the resources by default.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!m_fixture) {
            m_fixture = std::make_unique<StateFixture>();
            m_notifications = std::make_shared<ScriptedNotifications>();
            m_fixture->notificationService = m_notifications;
            m_control = std::make_unique<FixtureControl>(*m_fixture, *m_notifications);
            QmlInstance<AppState>::set(&m_fixture->state());
        }
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), m_control.get());
    }

    void cleanupTestCase()
    {
        m_notifications->release();
        QmlInstance<AppState>::set(nullptr);
    }

private:
    std::unique_ptr<StateFixture> m_fixture;
    std::shared_ptr<ScriptedNotifications> m_notifications;
    std::unique_ptr<FixtureControl> m_control;
};

QUICK_TEST_MAIN_WITH_SETUP(onboardingviews, Setup)

#include "tst_onboardingviews.moc"
