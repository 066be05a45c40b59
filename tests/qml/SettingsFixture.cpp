/*
 * Gives settings screen tests control over notification authorization, the folder chooser, history
 * entries and the saved settings. HeldNotifications becomes the state fixture's notification
 * service. Its fields are guarded by a mutex so that requestAuthorization can block on a condition
 * variable while requests are held, and after release it switches to the preset status. The
 * chooser's answer is kept in m_pendingAnswer until choose or cancelChooser answers it once.
 * settingsAfterRestart builds a second StateFixture over the same root to read the settings as a
 * fresh start would load them.
 */
#include "SettingsFixture.h"

#include "ScreenFixture.h"
#include "statesupport/StateFixture.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace tidwick::testing {

namespace {

NotificationAuthorization authorizationNamed(const QString &name)
{
    if (name == QLatin1String("denied"))
        return NotificationAuthorization::denied;
    if (name == QLatin1String("authorized"))
        return NotificationAuthorization::authorized;
    // Any other name, "notDetermined" included, gives notDetermined.
    return NotificationAuthorization::notDetermined;
}

QVariantMap settingsOf(const AppState &state)
{
    return {{QStringLiteral("schedule"), toRawValue(state.schedule())},
            {QStringLiteral("remindWhenReady"), state.remindWhenReady()},
            {QStringLiteral("showInMenuBar"), state.showInMenuBar()},
            {QStringLiteral("alwaysUseTrash"), state.alwaysUseTrash()},
            {QStringLiteral("ignoredFolders"), state.ignoredFolders()}};
}

} // namespace

NotificationAuthorization HeldNotifications::authorizationStatus()
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void HeldNotifications::requestAuthorization()
{
    std::unique_lock lock(m_mutex);
    // The request is counted before waiting, so requestCount already shows a request that is still
    // held.
    ++m_requests;
    m_released.wait(lock, [this] { return !m_held; });
    // The status changes only once the request is let through, so authorizationStatus shows the
    // old status while it is held.
    m_now = m_afterRequest;
}

void HeldNotifications::set(NotificationAuthorization now, NotificationAuthorization afterRequest)
{
    std::lock_guard lock(m_mutex);
    m_now = now;
    m_afterRequest = afterRequest;
    // Setting a new pair also restarts the request count at 0.
    m_requests = 0;
}

void HeldNotifications::hold()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void HeldNotifications::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    // All waiters are woken after the lock is released, and each one rechecks m_held.
    m_released.notify_all();
}

int HeldNotifications::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

SettingsFixture::SettingsFixture(ScreenFixture &screens) : m_screens(screens)
{
    StateFixture &fixture = m_screens.stateFixture();
    fixture.notificationService = m_notifications;
    fixture.chooseFolders = [this](const FolderChoice &choice, FolderAnswer answer) {
        ++m_chooserCount;
        m_lastChoice = choice;
        // Only the latest chooser's answer is kept; an earlier one still pending is dropped
        // unanswered.
        m_pendingAnswer = std::move(answer);
    };
}

SettingsFixture::~SettingsFixture()
{
    // Releasing keeps a held request from waiting forever, and the chooser callback is cleared
    // because it captures this object.
    m_notifications->release();
    m_screens.stateFixture().chooseFolders = nullptr;
}

void SettingsFixture::reset()
{
    m_screens.reset();
    // Releases any request the last test left held.
    releaseRequests();
    AppState &state = m_screens.state();
    m_notifications->set(NotificationAuthorization::notDetermined, NotificationAuthorization::authorized);
    state.setNotificationStatus(PermissionStatus::notDetermined);
    state.setSchedule(ScanSchedule::weekly);
    state.setRemindWhenReady(true);
    state.setShowInMenuBar(true);
    state.setAlwaysUseTrash(true);
    state.setIgnoredFolders({});
    state.setHistory({});
    state.setRestoreProblem({});
    m_chooserCount = 0;
    m_lastChoice = {};
    // A chooser left open by the last test can no longer be answered.
    m_pendingAnswer = nullptr;
}

void SettingsFixture::setNotifications(const QString &now, const QString &afterRequest)
{
    m_notifications->set(authorizationNamed(now), authorizationNamed(afterRequest));
}

void SettingsFixture::holdRequests()
{
    m_notifications->hold();
}

void SettingsFixture::releaseRequests()
{
    m_notifications->release();
}

int SettingsFixture::requestCount() const
{
    return m_notifications->requestCount();
}

QVariantMap SettingsFixture::lastChoice() const
{
    return {{QStringLiteral("message"), m_lastChoice.message},
            {QStringLiteral("acceptLabel"), m_lastChoice.acceptLabel},
            {QStringLiteral("startFolder"), m_lastChoice.startFolder}};
}

void SettingsFixture::choose(const QStringList &folders)
{
    // std::exchange clears the pending answer before calling it, so an answer runs at most once.
    if (const FolderAnswer answer = std::exchange(m_pendingAnswer, nullptr))
        answer(folders);
}

void SettingsFixture::cancelChooser()
{
    if (const FolderAnswer answer = std::exchange(m_pendingAnswer, nullptr))
        answer(std::nullopt);
}

QString SettingsFixture::homePath(const QString &relative) const
{
    return m_screens.stateFixture().home.homePath(relative);
}

QString SettingsFixture::folder(const QString &relative)
{
    return m_screens.stateFixture().home.makeFolder(homePath(relative));
}

void SettingsFixture::remove(const QString &path)
{
    // Folders are removed with everything in them, and plain files are removed alone.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool SettingsFixture::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

QString SettingsFixture::addHistory(const QString &kind, const QString &summary)
{
    StateFixture &fixture = m_screens.stateFixture();
    AppState &state = m_screens.state();
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    // Each entry is one minute later than the one before: the first is 99 minutes before now, the
    // second 98.
    entry.date = state.now().addSecs(-60 * (100 - ++m_swept));
    entry.summary = summary;
    const QString place = fixture.home.writeFile(homePath(QStringLiteral("Documents/swept%1.txt").arg(m_swept)), 4096);
    // "restored" keeps the file in place and records a Trash path for it. "deleted" removes it
    // with nothing recorded. Any other kind really moves it to the Trash.
    if (kind == QLatin1String("restored")) {
        entry.trashed = QMap<QString, QString>{{place, fixture.home.rootPath(QStringLiteral("Trash/files/gone"))}};
        entry.restored = true;
    } else if (kind == QLatin1String("deleted")) {
        QFile::remove(place);
    } else {
        const RemovalOutcome outcome = fixture.removal->moveToTrash(testing::foundNow({place}));
        entry.trashed = outcome.trashed;
        if (kind == QLatin1String("emptied"))
            QFile::remove(outcome.trashed.value(place));
        else if (kind == QLatin1String("blocked"))
            fixture.home.writeFile(place, 100);
    }
    state.addHistoryEntry(entry);
    return place;
}

void SettingsFixture::emptyTrash()
{
    // Removes the whole folder that holds the Trash's files.
    QDir(m_screens.stateFixture().removal->trashFilesFolder()).removeRecursively();
}

void SettingsFixture::becomeActive()
{
    // The signal is emitted as if the application had just become active.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

QVariantMap SettingsFixture::savedSettings()
{
    return m_screens.stateFixture().savedSettings();
}

QVariantMap SettingsFixture::settingsAfterRestart()
{
    StateFixture &fixture = m_screens.stateFixture();
    fixture.savedSettings();  // flushed
    // The second fixture reads the same root the first one flushed to, and it is destroyed once
    // its settings are read.
    StateFixture restarted(fixture.home.root());
    return settingsOf(restarted.state());
}

} // namespace tidwick::testing
