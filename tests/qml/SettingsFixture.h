#pragma once

#include "platform/FolderChooser.h"
#include "platform/Notifications.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tidwick::testing {

class ScreenFixture;

// A notification centre whose permission request can be held until the
// test releases it, as a user deciding slowly would.
class HeldNotifications final : public Notifications
{
public:
    NotificationAuthorization authorizationStatus() override;
    void requestAuthorization() override;
    bool add(const NotificationRequest &) override { return true; }

    void set(NotificationAuthorization now, NotificationAuthorization afterRequest);
    void hold();
    void release();
    int requestCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    NotificationAuthorization m_now = NotificationAuthorization::notDetermined;
    NotificationAuthorization m_afterRequest = NotificationAuthorization::authorized;
    bool m_held = false;
    int m_requests = 0;
};

// What the settings form's tests do beyond ScreenFixture (the context
// property `settings`): the notification centre's answers, a folder chooser
// the test answers or cancels, folders and swept files in the fixture home,
// history entries in each put-back state, and the settings as saved and as
// the next start reads them. Build it before the state is first used.
class SettingsFixture : public QObject
{
    Q_OBJECT
public:
    explicit SettingsFixture(ScreenFixture &screens);
    ~SettingsFixture() override;

    // The screen fixture's fresh start with default settings, nothing
    // ignored, no history, notifications not decided yet and no chooser open.
    Q_INVOKABLE void reset();

    // "notDetermined", "denied" or "authorized": the permission now and
    // after the request; hold keeps the request waiting until release.
    Q_INVOKABLE void setNotifications(const QString &now, const QString &afterRequest);
    Q_INVOKABLE void holdRequests();
    Q_INVOKABLE void releaseRequests();
    Q_INVOKABLE int requestCount() const;

    // The chooser: how often it was shown, what the last showed
    // ({ message, acceptLabel, startFolder }), and its answer.
    Q_INVOKABLE int chooserCount() const { return m_chooserCount; }
    Q_INVOKABLE QVariantMap lastChoice() const;
    Q_INVOKABLE void choose(const QStringList &folders);
    Q_INVOKABLE void cancelChooser();

    // Paths in the fixture home; folder makes one, remove takes a file or folder away.
    Q_INVOKABLE QString homePath(const QString &relative) const;
    Q_INVOKABLE QString folder(const QString &relative);
    Q_INVOKABLE void remove(const QString &path);
    Q_INVOKABLE bool exists(const QString &path) const;

    // A history entry of one swept file, newest first, in the state `kind`:
    // "available" (in the Trash), "blocked" (in the Trash, its place taken
    // again), "emptied" (gone from the Trash), "restored" or "deleted".
    // Returns the file's old place.
    Q_INVOKABLE QString addHistory(const QString &kind, const QString &summary);
    // Empties the fixture's Trash, as the user might elsewhere.
    Q_INVOKABLE void emptyTrash();

    // The application becoming active again.
    Q_INVOKABLE void becomeActive();

    // What the settings file holds, and the settings a new AppState over
    // the same files reads: { schedule, remindWhenReady, showInMenuBar,
    // alwaysUseTrash, ignoredFolders }.
    Q_INVOKABLE QVariantMap savedSettings();
    Q_INVOKABLE QVariantMap settingsAfterRestart();

private:
    ScreenFixture &m_screens;
    std::shared_ptr<HeldNotifications> m_notifications = std::make_shared<HeldNotifications>();
    int m_chooserCount = 0;
    int m_swept = 0;
    FolderChoice m_lastChoice;
    FolderAnswer m_pendingAnswer;
};

} // namespace tidwick::testing
