#pragma once

#include "model/Enums.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tidwick {

struct AccessStepFace;
struct NotificationsStepFace;

// What the first-run steps show for a permission state: which buttons,
// which footnote. Where a System Settings pane has no target (everywhere
// but macOS), nothing offers to open it and no sentence sends the user
// there. The QML singleton `Onboarding`; it holds no state of its own.
class OnboardingGuide : public QObject
{
    Q_OBJECT
public:
    // The steps, in their order (the values of OnboardingStep).
    enum Step {
        Welcome = int(OnboardingStep::welcome),
        Access = int(OnboardingStep::access),
        Notifications = int(OnboardingStep::notifications),
    };
    Q_ENUM(Step)

    // What a step's button does.
    enum Action {
        Advance,                   // stop any access watch, go on to the notifications step
        OpenAccessSettings,        // the Full Disk Access pane, and watch for access
        RequestNotifications,      // ask the notification service
        Finish,                    // end the onboarding, the reminder as it is
        FinishWithoutReminder,     // the reminder off, then end the onboarding
        OpenNotificationSettings,  // the Notifications pane
    };
    Q_ENUM(Action)

    // With the platform's answers on which settings panes exist.
    explicit OnboardingGuide(QObject *parent = nullptr);
    OnboardingGuide(bool accessPaneExists, bool notificationPaneExists, QObject *parent = nullptr);

    // `status` is a PermissionStatus value; anything else reads as not
    // determined. `asking`: a notification request is under way.
    Q_INVOKABLE tidwick::AccessStepFace accessStep(int status) const;
    Q_INVOKABLE tidwick::NotificationsStepFace notificationsStep(int status, bool asking) const;

    // Where a step stands while `current` shows: -1 passed (off to the
    // leading side), 0 shown, 1 still to come (off to the trailing side).
    Q_INVOKABLE static int stepPlace(int step, int current);

private:
    bool m_accessPaneExists;
    bool m_notificationPaneExists;
};

// The access step in one permission state.
struct AccessStepFace {
    Q_GADGET
    Q_PROPERTY(bool granted MEMBER granted)
    Q_PROPERTY(QString primaryTitle MEMBER primaryTitle)
    Q_PROPERTY(tidwick::OnboardingGuide::Action primaryAction MEMBER primaryAction)
    Q_PROPERTY(bool offersNotNow MEMBER offersNotNow)
    Q_PROPERTY(bool showsGrantedLabel MEMBER showsGrantedLabel)
    Q_PROPERTY(QStringList assurances MEMBER assurances)
    Q_PROPERTY(QString footnote MEMBER footnote)
public:
    bool granted = false;
    QString primaryTitle;
    OnboardingGuide::Action primaryAction = OnboardingGuide::Advance;
    bool offersNotNow = false;  // "Not Now" beside the main button, which advances
    bool showsGrantedLabel = false;
    QStringList assurances;
    QString footnote;  // empty: none

    bool operator==(const AccessStepFace &) const = default;
};

// The notifications step in one permission state.
struct NotificationsStepFace {
    Q_GADGET
    Q_PROPERTY(bool allowed MEMBER allowed)
    Q_PROPERTY(QString primaryTitle MEMBER primaryTitle)
    Q_PROPERTY(tidwick::OnboardingGuide::Action primaryAction MEMBER primaryAction)
    Q_PROPERTY(bool primaryEnabled MEMBER primaryEnabled)
    Q_PROPERTY(QString secondaryTitle MEMBER secondaryTitle)
    Q_PROPERTY(tidwick::OnboardingGuide::Action secondaryAction MEMBER secondaryAction)
    Q_PROPERTY(bool showsGrantedLabel MEMBER showsGrantedLabel)
    Q_PROPERTY(QString footnote MEMBER footnote)
public:
    bool allowed = false;
    QString primaryTitle;
    OnboardingGuide::Action primaryAction = OnboardingGuide::Finish;
    bool primaryEnabled = true;  // off while a request it started is under way
    QString secondaryTitle;  // empty: no second button
    OnboardingGuide::Action secondaryAction = OnboardingGuide::FinishWithoutReminder;
    bool showsGrantedLabel = false;
    QString footnote;

    bool operator==(const NotificationsStepFace &) const = default;
};

// The rules behind the guide, for a permission state and whether the
// step's System Settings pane exists.
AccessStepFace accessStepFace(PermissionStatus access, bool paneExists);
NotificationsStepFace notificationsStepFace(PermissionStatus status, bool asking, bool paneExists);

} // namespace tidwick
