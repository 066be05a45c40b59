/*
 * Tests how the app state follows full disk access and notification permission. Opening the
 * settings pane starts a watch that probes access on a timer; the watch ends when its rounds run
 * out, when access turns granted, or when onboarding finishes. A grant re-measures the disk and
 * clears the scan times. A notification answer and the user's latest choice together decide the
 * reminder, which is saved at once, and unsavable settings skip onboarding. Each test sets fields
 * on a StateFixture before its first state() call. The work ends on other threads or through the
 * event loop, so results are polled with QTRY macros.
 */
#include "platform/SettingsURL.h"
#include "state/StoredSettings.h"
#include "statesupport/Gate.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// A notification service that answers only when the test lets it.
class SlowNotifications final : public Notifications
{
public:
    // requestAuthorization blocks on this gate until the test calls open(), so the request stays
    // pending while the test acts on the state.
    Gate answer;
    NotificationAuthorization authorization = NotificationAuthorization::notDetermined;
    // Atomic because requestAuthorization sits blocked in the gate while the test thread keeps
    // reading this count, so the two run on different threads.
    std::atomic<int> requests{0};

    NotificationAuthorization authorizationStatus() override { return authorization; }
    // The request is counted before it blocks, so a test can see that it arrived while it is still
    // pending. The status becomes authorized only once the gate opens.
    void requestAuthorization() override
    {
        ++requests;
        answer.wait({});
        authorization = NotificationAuthorization::authorized;
    }
    bool add(const NotificationRequest &) override { return true; }
};

} // namespace

class TestStatePermissions : public QObject
{
    Q_OBJECT
private slots:
    // With access stuck at denied, the watch runs all of its rounds and then stops by itself,
    // without bringing the app forward.
    void watchGivesUpAfterItsRounds()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        fixture.timing.accessWatchRounds = 12;
        AppState &state = fixture.state();
        // Probes made while the state was being built are not counted against the twelve rounds.
        const int probesAtStart = fixture.accessProbes;
        state.openFullDiskAccessSettings();
        // The pane exists only where System Settings does; elsewhere nothing opens.
        const QUrl pane(fullDiskAccessSettingsURL);
        QCOMPARE(fixture.openedURLs.all(), settingsURLHasTarget(pane) ? QList<QUrl>{pane} : QList<QUrl>{});
        // The watch must already be running when the call returns; it is checked before QTRY waits
        // for it to end.
        QVERIFY(state.isWatchingAccess());
        QTRY_VERIFY(!state.isWatchingAccess());
        QCOMPARE(fixture.accessProbes - probesAtStart, 12);
        QCOMPARE(fixture.activations, 0);
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::denied);
    }

    void grantEndsTheWatchAndBringsTheAppForward()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        AppState &state = fixture.state();
        QSignalSpy access(&state, &AppState::fullDiskAccessChanged);
        state.openFullDiskAccessSettings();
        state.openFullDiskAccessSettings();  // a second call replaces the first watch
        // Lets the watch probe a denied status a few times before the grant appears.
        QTest::qWait(20);
        fixture.access = PermissionStatus::granted;
        QTRY_COMPARE(state.fullDiskAccess(), PermissionStatus::granted);
        QTRY_VERIFY(!state.isWatchingAccess());
        // Exactly one change notice, even though the pane was opened twice.
        QCOMPARE(access.size(), 1);
        // The grant brings the app forward once.
        QCOMPARE(fixture.activations, 1);
        const int probes = fixture.accessProbes;
        QTest::qWait(30);
        QCOMPARE(fixture.accessProbes, probes);  // exactly one watch was running
    }

    // A watch cancelled while it waits between probes probes no more.
    void cancelledWatchDoesNothingMore()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        // With a 40 ms interval, the 10 ms wait below ends between the first probe and the next
        // one.
        fixture.timing.accessWatch = std::chrono::milliseconds(40);
        AppState &state = fixture.state();
        state.openFullDiskAccessSettings();
        const int probes = fixture.accessProbes;
        QTest::qWait(10);
        // The grant comes after the watch's last probe, so only a later probe could see it.
        fixture.access = PermissionStatus::granted;
        // finishOnboarding ends the watch before it returns, as the next check shows.
        state.finishOnboarding();
        QVERIFY(!state.isWatchingAccess());
        // 120 ms covers three more intervals, and none of them may probe.
        QTest::qWait(120);
        QCOMPARE(fixture.accessProbes, probes);
        // No probe read the grant, so the recorded status stays denied.
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::denied);
        QCOMPARE(fixture.activations, 0);
    }

    // Granting access re-measures the disk and forgets when the other
    // lists were measured; revoking it, or granting it again, does neither.
    void grantRefreshesWhatAccessOpens()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        std::atomic<int> measurements{0};
        // Counts each measurement the disk task asks for and returns a fixed size, so the test
        // does not read the real disk.
        fixture.scanners.measureFolders = [&](const QStringList &, std::stop_token) {
            ++measurements;
            return qint64(1000);
        };
        AppState &state = fixture.state();
        // A minute in the past, so clearing each time to nullopt shows up as a change.
        const QDateTime earlier = state.now().addSecs(-60);
        state.setAppsScannedAt(earlier);
        state.setFilesScannedAt(earlier);
        state.setStorageScannedAt(earlier);

        // Moving from denied to granted starts a disk task at once.
        state.setFullDiskAccess(PermissionStatus::granted);
        QVERIFY(state.diskTask());
        QTRY_VERIFY(state.diskTask()->isFinished());
        QCOMPARE(measurements.load(), 4);  // apps, media, documents, developer
        // With access granted, no part of the disk is listed as skipped.
        QVERIFY(state.disk().skipped.empty());
        QCOMPARE(state.appsScannedAt(), std::nullopt);
        QCOMPARE(state.filesScannedAt(), std::nullopt);
        QCOMPARE(state.storageScannedAt(), std::nullopt);

        // Granting again while already granted, and then revoking, must leave the same task and
        // keep the restored scan time.
        const TaskHandle run = state.diskTask();
        state.setAppsScannedAt(earlier);
        state.setFullDiskAccess(PermissionStatus::granted);
        state.setFullDiskAccess(PermissionStatus::denied);
        QCOMPARE(state.diskTask(), run);
        QCOMPARE(state.appsScannedAt(), earlier);
    }

    void refreshReadsBothPermissions()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        // A provisional authorization reads back as granted after the refresh.
        fixture.notifications->setAuthorization(NotificationAuthorization::provisional);
        AppState &state = fixture.state();
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::denied);
        // Before the refresh the state has not yet read the service.
        QCOMPARE(state.notificationStatus(), PermissionStatus::notDetermined);
        state.setRemindWhenReady(false);
        state.refreshPermissions();
        QTRY_COMPARE(state.notificationStatus(), PermissionStatus::granted);
        QCOMPARE(state.remindWhenReady(), false);  // refreshing never changes the reminder
        // Refreshing only reads the status; it never asks the user.
        QCOMPARE(fixture.notifications->requestCount(), 0);
    }

    // Only granted turns the reminder on; every other status turns it off.
    void applyingAStatusSetsTheReminder_data()
    {
        QTest::addColumn<PermissionStatus>("status");
        QTest::addColumn<bool>("remind");
        QTest::newRow("granted") << PermissionStatus::granted << true;
        QTest::newRow("denied") << PermissionStatus::denied << false;
        QTest::newRow("not determined") << PermissionStatus::notDetermined << false;
    }
    void applyingAStatusSetsTheReminder()
    {
        QFETCH(PermissionStatus, status);
        QFETCH(bool, remind);
        StateFixture fixture;
        AppState &state = fixture.state();
        // Starting from the opposite value proves that applying the status wrote the reminder.
        state.setRemindWhenReady(!remind);
        state.applyNotificationStatus(status);
        QCOMPARE(state.notificationStatus(), status);
        QCOMPARE(state.remindWhenReady(), remind);
        // The reminder is also written to the stored settings straight away.
        QCOMPARE(fixture.savedSettings().value(settingsKey::remindWhenReady), QVariant(remind));
    }

    // Allowing asks once however often it is pressed, and the answer turns
    // the reminder on; a user who says "Not Now" before the service answers
    // keeps the reminder off.
    void lastUserChoiceWins_data()
    {
        QTest::addColumn<bool>("userChoosesFirst");
        QTest::addColumn<bool>("remindAfterwards");
        QTest::newRow("answer first") << false << true;
        QTest::newRow("Not Now first") << true << false;
    }
    void lastUserChoiceWins()
    {
        QFETCH(bool, userChoosesFirst);
        QFETCH(bool, remindAfterwards);
        // The slow service is set before state() so that the state is built with it.
        auto slow = std::make_shared<SlowNotifications>();
        StateFixture fixture;
        fixture.notificationService = slow;
        AppState &state = fixture.state();
        state.requestNotificationPermission();
        // A second press while the first is pending must not send another request.
        state.requestNotificationPermission();
        QVERIFY(state.isRequestingNotifications());
        // Waits until the request has reached the service and is blocked in the gate.
        QTRY_COMPARE(slow->requests.load(), 1);
        if (userChoosesFirst) {
            // "Not Now" turns the reminder off and ends onboarding while the answer is still
            // pending.
            state.setRemindWhenReady(false);
            state.finishOnboarding();
        }
        slow->answer.open();
        QTRY_VERIFY(!state.isRequestingNotifications());
        QCOMPARE(state.notificationStatus(), PermissionStatus::granted);
        QCOMPARE(state.remindWhenReady(), remindAfterwards);
        QCOMPARE(fixture.savedSettings().value(settingsKey::remindWhenReady), QVariant(remindAfterwards));
        QCOMPARE(slow->requests.load(), 1);
    }

    // On, off and on again while the service still answers the first
    // turn-on: the last turn-on is what the answer decides.
    void aTurnOnDuringARequestIsNotDropped_data()
    {
        QTest::addColumn<QStringList>("choices");  // "on" asks, "off" turns the reminder off
        QTest::addColumn<bool>("remindAfterwards");
        // The first request stays pending for every choice. The last "on" wins unless an "off"
        // comes after it, as in the second row.
        QTest::newRow("on off on") << QStringList{"on", "off", "on"} << true;
        QTest::newRow("on off on off") << QStringList{"on", "off", "on", "off"} << false;
        QTest::newRow("on on") << QStringList{"on", "on"} << true;
    }
    void aTurnOnDuringARequestIsNotDropped()
    {
        QFETCH(QStringList, choices);
        QFETCH(bool, remindAfterwards);
        auto slow = std::make_shared<SlowNotifications>();
        StateFixture fixture;
        fixture.notificationService = slow;
        AppState &state = fixture.state();
        // All choices are made while the first request is still blocked in the gate.
        for (const QString &choice : choices) {
            if (choice == QLatin1String("on"))
                state.requestNotificationPermission();
            else
                state.setRemindWhenReady(false);
        }
        QVERIFY(state.isRequestingNotifications());
        slow->answer.open();
        QTRY_VERIFY(!state.isRequestingNotifications());
        QCOMPARE(state.notificationStatus(), PermissionStatus::granted);
        QCOMPARE(state.remindWhenReady(), remindAfterwards);
        QCOMPARE(fixture.savedSettings().value(settingsKey::remindWhenReady), QVariant(remindAfterwards));
    }

    // Settings that can't be saved would bring the first-run steps back at
    // every start: they are skipped, and the window is told why once.
    void unsavableSettingsSkipTheOnboardingAndSaySo_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("onboardedBefore");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("said");
        // The problem text the probe reports; the expected message below wraps it.
        const QString readOnly = QStringLiteral("/home/ann/.config/Tidwick is on a read-only disk");
        const QString sentence = QStringLiteral("Tidwick can’t save its settings: ") + readOnly
                                 + QStringLiteral(". Changes last until it quits.");
        // Any problem marks the app onboarded, whether or not it was before; the "saved" row has
        // no problem and leaves onboarding to the user.
        QTest::newRow("can't be saved") << readOnly << false << true << sentence;
        QTest::newRow("can't be saved, onboarded") << readOnly << true << true << sentence;
        QTest::newRow("saved") << QString() << false << false << QString();
    }
    void unsavableSettingsSkipTheOnboardingAndSaySo()
    {
        QFETCH(QString, problem);
        QFETCH(bool, onboardedBefore);
        QFETCH(bool, onboarded);
        QFETCH(QString, said);
        StateFixture fixture;
        if (onboardedBefore)
            fixture.writeSettings({{settingsKey::hasOnboarded, true}});
        std::atomic<int> probes{0};
        // Counts each probe and returns the row's problem; the "saved" row returns an empty string
        // and expects no notice.
        fixture.settingsSaveProblem = [&probes, problem] {
            ++probes;
            return problem;
        };
        AppState &state = fixture.state();
        QSignalSpy told(&state, &AppState::settingsProblemChanged);
        // The state checks whether settings can be saved exactly once at start.
        QTRY_COMPARE(probes.load(), 1);
        if (said.isEmpty()) {
            // The answer is handed over from the event loop: let it arrive.
            QTest::qWait(50);
            QCOMPARE(told.count(), 0);
        } else {
            // One notice tells the window about the problem.
            QTRY_COMPARE(told.count(), 1);
        }
        QCOMPARE(state.settingsProblem(), said);
        QCOMPARE(state.hasOnboarded(), onboarded);
    }

    // Finishing moves the sidebar to the overview and leaves scanning idle, whatever step and
    // selection came before.
    void finishingOnboardingShowsTheOverview()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.setOnboardingStep(OnboardingStep::notifications);
        state.setSelection(SidebarItem::settings);
        state.finishOnboarding();
        QVERIFY(state.hasOnboarded());
        QCOMPARE(state.selection(), SidebarItem::overview);
        QCOMPARE(state.scanPhase(), ScanPhase::idle);
        // restart rebuilds the state from the store, so both the onboarded flag and the step must
        // have been saved.
        fixture.restart();
        QVERIFY(fixture.state().hasOnboarded());
        QCOMPARE(fixture.state().onboardingStep(), OnboardingStep::notifications);
    }
};

// The tests need no display, only an event loop.
QTEST_GUILESS_MAIN(TestStatePermissions)
#include "tst_statepermissions.moc"
