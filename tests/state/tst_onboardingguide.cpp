/*
 * Tests how a permission status, whether a request is under way and whether a System Settings pane
 * has a target become the titles, actions, flags and footnotes of two onboarding steps. It also
 * tests OnboardingGuide's integer-taking wrappers and stepPlace. Each _data function fills a
 * table, and its paired slot fetches the inputs, builds the face and checks each field against its
 * column with QTEST. theGuideAnswersForThisPlatform probes the real settings URLs, so the wrappers
 * are checked against the pure functions for whatever pane targets exist here.
 */
#include "platform/SettingsURL.h"
#include "state/OnboardingGuide.h"

#include <QTest>

using namespace tidwick;

using Action = OnboardingGuide::Action;

class TestOnboardingGuide : public QObject
{
    Q_OBJECT
private slots:
    // One row per status and pane case; each column names a field of AccessStepFace.
    void accessStep_data()
    {
        QTest::addColumn<PermissionStatus>("access");
        QTest::addColumn<bool>("paneExists");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("notNow");
        QTest::addColumn<bool>("grantedLabel");
        QTest::addColumn<int>("assurances");
        QTest::addColumn<QString>("footnote");

        const QString switchOff = QStringLiteral("You can switch it off in System Settings at any time.");
        const QString withoutIt =
            QStringLiteral("Without it, Tidwick still works. It just won’t see inside those folders.");
        // The turnOn footnote is the instruction sentence followed by withoutIt, joined by the
        // trailing space.
        const QString turnOn = QStringLiteral("Turn on Tidwick in the list. This page updates by itself once you do. ") +
                               withoutIt;
        // When access is granted, Continue just advances. There is no Not Now, the granted label
        // shows, and the footnote only says it can be switched off.
        QTest::newRow("granted, pane") << PermissionStatus::granted << true << "Continue" << Action::Advance
                                       << false << true << 3 << switchOff;
        QTest::newRow("denied, pane") << PermissionStatus::denied << true << "Open System Settings"
                                      << Action::OpenAccessSettings << true << false << 3 << turnOn;
        QTest::newRow("not determined, pane") << PermissionStatus::notDetermined << true << "Open System Settings"
                                              << Action::OpenAccessSettings << true << false << 3 << turnOn;
        // Nowhere to send the user: no pane button, no sentence about one.
        QTest::newRow("granted, no pane") << PermissionStatus::granted << false << "Continue" << Action::Advance
                                          << false << true << 2 << QString();
        // Without a pane, a denied user cannot be sent anywhere to grant access. So Continue
        // advances, and the footnote is only the sentence about working without access.
        QTest::newRow("denied, no pane") << PermissionStatus::denied << false << "Continue" << Action::Advance
                                         << false << false << 2 << withoutIt;
    }

    void accessStep()
    {
        QFETCH(PermissionStatus, access);
        QFETCH(bool, paneExists);
        const AccessStepFace face = accessStepFace(access, paneExists);
        // granted is not a column; it must simply follow the input status.
        QCOMPARE(face.granted, access == PermissionStatus::granted);
        QTEST(face.primaryTitle, "primary");
        QTEST(face.primaryAction, "action");
        QTEST(face.offersNotNow, "notNow");
        QTEST(face.showsGrantedLabel, "grantedLabel");
        QTEST(int(face.assurances.size()), "assurances");
        QTEST(face.footnote, "footnote");
        // Every row must lead with the same first assurance.
        QCOMPARE(face.assurances.first(), QStringLiteral("It only looks. Nothing is removed until you choose it."));
    }

    void notificationsStep_data()
    {
        QTest::addColumn<PermissionStatus>("status");
        QTest::addColumn<bool>("asking");
        QTest::addColumn<bool>("paneExists");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<Action>("primaryAction");
        QTest::addColumn<bool>("primaryEnabled");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<Action>("secondaryAction");
        QTest::addColumn<bool>("grantedLabel");
        QTest::addColumn<QString>("footnote");

        const QString anyTime = QStringLiteral("You can change this any time in Settings.");
        const QString off = QStringLiteral("Notifications are off for Tidwick.");
        // The three not-determined and granted rows are added twice, with and without a pane, and
        // expect the same face. In these states paneExists must change nothing.
        for (const bool pane : {true, false}) {
            const char *where = pane ? ", pane" : ", no pane";
            QTest::addRow("not determined%s", where)
                << PermissionStatus::notDetermined << false << pane << "Allow Notifications"
                << Action::RequestNotifications << true << "Not Now" << Action::FinishWithoutReminder << false
                << anyTime;
            // While a request is under way, the primary button keeps its title and action but is
            // disabled.
            QTest::addRow("asking%s", where)
                << PermissionStatus::notDetermined << true << pane << "Allow Notifications"
                << Action::RequestNotifications << false << "Not Now" << Action::FinishWithoutReminder << false
                << anyTime;
            // A refresh may land while a request is under way; finishing stays possible.
            QTest::addRow("granted while asking%s", where)
                << PermissionStatus::granted << true << pane << "Start Using Tidwick" << Action::Finish << true
                << QString() << Action::FinishWithoutReminder << true << anyTime;
        }
        // When notifications are denied, finishing moves to the primary button, and the pane
        // becomes the secondary action. The footnote adds where to turn notifications on.
        QTest::newRow("denied, pane") << PermissionStatus::denied << false << true << "Start Using Tidwick"
                                      << Action::FinishWithoutReminder << true << "Open System Settings"
                                      << Action::OpenNotificationSettings << false
                                      << off + QStringLiteral(" You can turn them on in System Settings › Notifications.");
        // Without a pane, the secondary title is empty, and the footnote stops after the sentence
        // saying notifications are off.
        QTest::newRow("denied, no pane") << PermissionStatus::denied << false << false << "Start Using Tidwick"
                                         << Action::FinishWithoutReminder << true << QString()
                                         << Action::FinishWithoutReminder << false << off;
    }

    void notificationsStep()
    {
        QFETCH(PermissionStatus, status);
        QFETCH(bool, asking);
        QFETCH(bool, paneExists);
        const NotificationsStepFace face = notificationsStepFace(status, asking, paneExists);
        QCOMPARE(face.allowed, status == PermissionStatus::granted);
        QTEST(face.primaryTitle, "primary");
        QTEST(face.primaryAction, "primaryAction");
        QTEST(face.primaryEnabled, "primaryEnabled");
        QTEST(face.secondaryTitle, "secondary");
        // With no secondary title there is no button, so the secondaryAction column is not checked
        // for those rows.
        if (!face.secondaryTitle.isEmpty())
            QTEST(face.secondaryAction, "secondaryAction");
        QTEST(face.showsGrantedLabel, "grantedLabel");
        QTEST(face.footnote, "footnote");
    }

    // The guide QML gets answers for this platform, and where a pane has no
    // target nothing it shows mentions System Settings.
    void theGuideAnswersForThisPlatform()
    {
        // Whether each URL has a target on this platform decides which pure face the guide must
        // match.
        const bool accessPane = settingsURLHasTarget(QUrl(fullDiskAccessSettingsURL));
        const bool notificationPane = settingsURLHasTarget(QUrl(notificationSettingsURL));
        const OnboardingGuide guide;
        for (const PermissionStatus status :
             {PermissionStatus::notDetermined, PermissionStatus::granted, PermissionStatus::denied}) {
            // The guide takes the status as an int, so the cast is part of what is tested.
            const AccessStepFace access = guide.accessStep(int(status));
            QCOMPARE(access, accessStepFace(status, accessPane));
            const NotificationsStepFace notifications = guide.notificationsStep(int(status), false);
            QCOMPARE(notifications, notificationsStepFace(status, false, notificationPane));
            const QString shown = access.primaryTitle + access.assurances.join(u' ') + access.footnote +
                                  notifications.primaryTitle + notifications.secondaryTitle + notifications.footnote;
            // The text is checked only when neither pane has a target, since one real pane could
            // rightly bring System Settings into the joined text.
            if (!accessPane && !notificationPane)
                QVERIFY2(!shown.contains(QStringLiteral("System Settings")), qPrintable(shown));
        }
        // A value from outside the enumeration reads as not determined.
        QCOMPARE(guide.accessStep(7), accessStepFace(PermissionStatus::notDetermined, accessPane));
        // -1 is below the enumeration, just as 7 was above it, and must read as not determined
        // too.
        QCOMPARE(guide.notificationsStep(-1, false),
                 notificationsStepFace(PermissionStatus::notDetermined, false, notificationPane));
    }

    // The expected place is 0 for the current step, 1 for a step still ahead and -1 for one
    // already passed. The rows use the order welcome, access, notifications.
    void stepPlace_data()
    {
        QTest::addColumn<OnboardingStep>("step");
        QTest::addColumn<OnboardingStep>("current");
        QTest::addColumn<int>("place");
        QTest::newRow("welcome while welcome") << OnboardingStep::welcome << OnboardingStep::welcome << 0;
        QTest::newRow("access before it") << OnboardingStep::access << OnboardingStep::welcome << 1;
        QTest::newRow("welcome passed") << OnboardingStep::welcome << OnboardingStep::access << -1;
        QTest::newRow("access passed") << OnboardingStep::access << OnboardingStep::notifications << -1;
        QTest::newRow("notifications to come") << OnboardingStep::notifications << OnboardingStep::access << 1;
    }

    void stepPlace()
    {
        QFETCH(OnboardingStep, step);
        QFETCH(OnboardingStep, current);
        // Both steps go in as ints, the same way the guide's other entry points take them.
        QTEST(OnboardingGuide::stepPlace(int(step), int(current)), "place");
    }
};

// Needs only a QCoreApplication; nothing here builds a widget.
QTEST_GUILESS_MAIN(TestOnboardingGuide)
#include "tst_onboardingguide.moc"
