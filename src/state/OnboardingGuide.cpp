/*
 * Turns a permission state, plus whether the matching System Settings pane exists, into what the
 * access and notifications steps show: button titles, the actions those buttons trigger, labels,
 * assurances and footnotes. The free functions accessStepFace and notificationsStepFace hold the
 * rules. OnboardingGuide turns QML's integer status into a PermissionStatus and adds the pane
 * answers it fixed at construction, so one guide always gives the same face for the same status.
 * stepPlace places each step before, at or after the one shown.
 */
#include "state/OnboardingGuide.h"

#include "platform/SettingsURL.h"

#include <QUrl>

namespace tidwick {
namespace {

// Button titles shared by the two steps' faces, so the same action reads the same on either step.
const QString openSettingsTitle = QStringLiteral("Open System Settings");
const QString notNowTitle = QStringLiteral("Not Now");
const QString startUsingTitle = QStringLiteral("Start Using Tidwick");

// The last assurance is also the granted footnote.
const QString switchOffSentence = QStringLiteral("You can switch it off in System Settings at any time.");
// Ends the access footnote both when a pane can be opened and when none exists.
const QString withoutAccessSentence =
    QStringLiteral("Without it, Tidwick still works. It just won’t see inside those folders.");
// The whole footnote when no Notifications pane exists; otherwise the start of a longer one.
const QString notificationsOffSentence = QStringLiteral("Notifications are off for Tidwick.");

// Only the integer values of granted and denied map to themselves. Any other integer, such as an
// out-of-range value from QML, becomes notDetermined, so the notifications step offers to ask
// again.
PermissionStatus permissionFromInt(int status)
{
    switch (status) {
    case int(PermissionStatus::granted):
        return PermissionStatus::granted;
    case int(PermissionStatus::denied):
        return PermissionStatus::denied;
    default:
        return PermissionStatus::notDetermined;
    }
}

// Wraps the string in a QUrl for the platform check; only the default constructor calls it.
bool paneExists(const QString &url)
{
    return settingsURLHasTarget(QUrl(url));
}

} // namespace

// Three cases. Granted gives Continue. Not granted with a pane gives "Open System Settings" plus
// "Not Now". Not granted without a pane gives Continue alone. For example, denied with a pane sets
// OpenAccessSettings and a footnote saying the page updates by itself.
AccessStepFace accessStepFace(PermissionStatus access, bool paneExists)
{
    AccessStepFace face;
    face.granted = access == PermissionStatus::granted;
    // The two assurances appear in every state; the switch-off sentence is added third only when a
    // pane exists, because it points into System Settings.
    face.assurances = {QStringLiteral("It only looks. Nothing is removed until you choose it."),
                       QStringLiteral("Nothing leaves your Mac. No accounts, no uploads.")};
    if (paneExists)
        face.assurances.append(switchOffSentence);

    if (face.granted) {
        face.primaryTitle = QStringLiteral("Continue");
        face.primaryAction = OnboardingGuide::Advance;
        face.showsGrantedLabel = true;
        // Once granted, the footnote repeats the last assurance, but only with a pane; otherwise
        // it stays empty, which means no footnote.
        face.footnote = paneExists ? switchOffSentence : QString();
    } else if (paneExists) {
        face.primaryTitle = openSettingsTitle;
        face.primaryAction = OnboardingGuide::OpenAccessSettings;
        // This is the only branch with a second button; the other two already advance.
        face.offersNotNow = true;
        face.footnote = QStringLiteral("Turn on Tidwick in the list. This page updates by itself once you do. ") +
                        withoutAccessSentence;
    } else {
        // No pane to send the user to: going on is all there is to do.
        face.primaryTitle = QStringLiteral("Continue");
        face.primaryAction = OnboardingGuide::Advance;
        face.footnote = withoutAccessSentence;
    }
    return face;
}

// The footnote is set first and replaced only in the denied case; primaryEnabled keeps its default
// of true except while a request is being asked.
NotificationsStepFace notificationsStepFace(PermissionStatus status, bool asking, bool paneExists)
{
    NotificationsStepFace face;
    face.allowed = status == PermissionStatus::granted;
    face.footnote = QStringLiteral("You can change this any time in Settings.");
    switch (status) {
    case PermissionStatus::notDetermined:
        face.primaryTitle = QStringLiteral("Allow Notifications");
        face.primaryAction = OnboardingGuide::RequestNotifications;
        // The Allow button is disabled while a request is under way, so a second request cannot
        // start; "Not Now" stays usable.
        face.primaryEnabled = !asking;
        face.secondaryTitle = notNowTitle;
        face.secondaryAction = OnboardingGuide::FinishWithoutReminder;
        break;
    case PermissionStatus::granted:
        face.primaryTitle = startUsingTitle;
        // Granted finishes with the reminder left as it is, while denied below finishes with the
        // reminder turned off.
        face.primaryAction = OnboardingGuide::Finish;
        face.showsGrantedLabel = true;
        break;
    case PermissionStatus::denied:
        face.primaryTitle = startUsingTitle;
        face.primaryAction = OnboardingGuide::FinishWithoutReminder;
        // Without a pane, secondaryTitle stays empty, so the denied step has a single button.
        if (paneExists) {
            face.secondaryTitle = openSettingsTitle;
            face.secondaryAction = OnboardingGuide::OpenNotificationSettings;
            face.footnote = notificationsOffSentence +
                            QStringLiteral(" You can turn them on in System Settings › Notifications.");
        } else {
            face.footnote = notificationsOffSentence;
        }
        break;
    }
    return face;
}

// Asks the platform about both panes once and delegates; the answers stay fixed for the guide's
// lifetime.
OnboardingGuide::OnboardingGuide(QObject *parent)
    : OnboardingGuide(paneExists(fullDiskAccessSettingsURL), paneExists(notificationSettingsURL), parent)
{
}

// Lets the caller give the pane answers directly instead of asking the platform.
OnboardingGuide::OnboardingGuide(bool accessPaneExists, bool notificationPaneExists, QObject *parent)
    : QObject(parent), m_accessPaneExists(accessPaneExists), m_notificationPaneExists(notificationPaneExists)
{
}

AccessStepFace OnboardingGuide::accessStep(int status) const
{
    return accessStepFace(permissionFromInt(status), m_accessPaneExists);
}

NotificationsStepFace OnboardingGuide::notificationsStep(int status, bool asking) const
{
    return notificationsStepFace(permissionFromInt(status), asking, m_notificationPaneExists);
}

// Compares the integer values, so it relies on the steps being numbered in order. For example,
// with Access shown, Welcome gives -1, Access gives 0 and Notifications gives 1.
int OnboardingGuide::stepPlace(int step, int current)
{
    return step < current ? -1 : step == current ? 0 : 1;
}

} // namespace tidwick
