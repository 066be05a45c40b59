// Relaunches: each launch is a fresh QML engine over a new AppState that
// reads the settings the last one wrote, as a new process would.

#include "app/QmlInstances.h"
#include "state/StoredSettings.h"
#include "statesupport/StateFixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Imports the Tidwick QML module's plugin into this binary so the "import Tidwick" in each Launch
// resolves.
Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Onboarding steps in order; a step's index here is the page dot it should show.
const QStringList steps = {QStringLiteral("welcome"), QStringLiteral("access"), QStringLiteral("notifications")};

// The onboarding in a window of the main window's smallest size.
class Launch
{
public:
    explicit Launch(AppState &state)
    {
        // The AppState is registered as the QML instance before the view is created; the
        // destructor unregisters it.
        QmlInstance<AppState>::set(&state);
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData("import Tidwick\nOnboardingView { width: 980; height: 640 }", QUrl());
        // Null if the QML failed to compile; the errors are logged and ready() reports false.
        m_view = qobject_cast<QQuickItem *>(component.create());
        if (!m_view)
            qWarning() << component.errors();
        m_window.resize(980, 640);
        if (m_view)
            m_view->setParentItem(m_window.contentItem());
        m_window.show();
    }

    ~Launch()
    {
        // The view is deleted while the AppState instance is still registered.
        delete m_view;
        QmlInstance<AppState>::set(nullptr);
    }

    bool ready() { return m_view && QTest::qWaitForWindowExposed(&m_window); }
    QQuickWindow &window() { return m_window; }
    // Each step lives in an object named step + "Slot" whose item property holds the step's view
    // while it exists.
    QObject *slot(const QString &step) const { return m_view->findChild<QObject *>(step + QStringLiteral("Slot")); }
    // Null when the slot currently has no item.
    QQuickItem *stepView(const QString &step) const { return slot(step)->property("item").value<QQuickItem *>(); }

    // The step alone on screen, once the others have gone; empty if none.
    QString settledStep() const
    {
        QString shown;
        for (const QString &step : steps) {
            if (!stepView(step))
                continue;
            // During a transition two views exist, or the shown one has a nonzero place, and
            // either gives an empty result.
            if (!shown.isEmpty() || slot(step)->property("place").toReal() != 0)
                return {};
            shown = step;
        }
        return shown;
    }

    void click(const QString &step, const char *button)
    {
        // The button is found by object name within that step's view, and the test fails here if
        // it is missing.
        QQuickItem *item = stepView(step)->findChild<QQuickItem *>(QLatin1String(button));
        QVERIFY(item);
        // The click lands at the button's centre in scene coordinates, which are the window
        // coordinates for mouseClick.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

private:
    QQuickWindow m_window;
    QQmlEngine m_engine;
    QQuickItem *m_view = nullptr;
};

int dotShown(QQuickItem *stepView)
{
    // The page dots' current index: 0, 1 or 2 for the three steps.
    return stepView->findChild<QObject *>(QStringLiteral("pageDots"))->property("current").toInt();
}

} // namespace

class TestOnboardingRelaunch : public QObject
{
    Q_OBJECT
private slots:
    void opensAtTheStoredStep_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("dot");
        // Builds stored settings holding only a raw onboarding step.
        const auto storedStep = [](const char *raw) { return QVariantMap{{settingsKey::onboardingStep, raw}}; };
        QTest::newRow("nothing stored") << QVariantMap() << "welcome" << 0;
        QTest::newRow("welcome") << storedStep("welcome") << "welcome" << 0;
        QTest::newRow("access") << storedStep("access") << "access" << 1;
        QTest::newRow("notifications") << storedStep("notifications") << "notifications" << 2;
        // Raw steps match exactly, so "Access" is no step and the view opens at welcome.
        QTest::newRow("no such step") << storedStep("Access") << "welcome" << 0;
    }

    // At once, without a transition.
    void opensAtTheStoredStep()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, step);
        StateFixture fixture;
        // Settings are written before the Launch so the new AppState starts from them.
        fixture.writeSettings(stored);
        Launch launch(fixture.state());
        QVERIFY(launch.ready());
        QCOMPARE(launch.settledStep(), step);
        // Opacity 1 shows the step appeared without a fade in progress.
        QCOMPARE(launch.stepView(step)->opacity(), 1.0);
        QTEST(dotShown(launch.stepView(step)), "dot");
    }

    void aRestartInTheMiddleResumesThere()
    {
        StateFixture fixture;
        {
            Launch launch(fixture.state());
            QVERIFY(launch.ready());
            QCOMPARE(launch.settledStep(), QStringLiteral("welcome"));
            launch.click(QStringLiteral("welcome"), "getStarted");
            // The step change animates, so the test polls until one step has settled.
            QTRY_COMPARE(launch.settledStep(), QStringLiteral("access"));
        }
        // Restarting gives a new AppState that reads what the last one stored, so the access step
        // must come back.
        fixture.restart();
        {
            Launch launch(fixture.state());
            QVERIFY(launch.ready());
            QCOMPARE(launch.settledStep(), QStringLiteral("access"));
            launch.click(QStringLiteral("access"), "primaryButton");  // access is granted: "Continue"
            QTRY_COMPARE(launch.settledStep(), QStringLiteral("notifications"));
        }
        fixture.restart();
        // Reaching the last step does not yet mark onboarding done.
        QVERIFY(!fixture.state().hasOnboarded());
        Launch launch(fixture.state());
        QVERIFY(launch.ready());
        QCOMPARE(launch.settledStep(), QStringLiteral("notifications"));
    }

    // The root view shows the main view whenever hasOnboarded is set.
    void aRestartAfterTheEndStartsOnTheMainView()
    {
        StateFixture fixture;
        fixture.writeSettings({{settingsKey::onboardingStep, QStringLiteral("notifications")}});
        {
            Launch launch(fixture.state());
            QVERIFY(launch.ready());
            launch.click(QStringLiteral("notifications"), "secondaryButton");  // "Not Now"
            // Answering "Not Now" sets hasOnboarded at once, before any restart.
            QVERIFY(fixture.state().hasOnboarded());
        }
        fixture.restart();
        QVERIFY(fixture.state().hasOnboarded());
        QCOMPARE(fixture.state().selectionOrOverview(), SidebarItem::overview);
        // After the restart, remindWhenReady reads false following the "Not Now" answer.
        QCOMPARE(fixture.state().remindWhenReady(), false);
    }
};

QTEST_MAIN(TestOnboardingRelaunch)
#include "tst_onboardingrelaunch.moc"
