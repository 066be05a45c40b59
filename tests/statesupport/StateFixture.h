#pragma once

#include "platform/Notifications.h"
#include "platform/RecordingFileRemoval.h"
#include "platform/RunningApplications.h"
#include "platform/SettingsStore.h"
#include "state/AppServices.h"
#include "state/AppState.h"
#include "statesupport/MovableClock.h"
#include "support/FixtureHome.h"

#include <QList>
#include <QMutex>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

namespace tidwick::testing {

// The URLs handed to the desktop, oldest first; the state's worker threads
// add to it too.
class OpenedURLs
{
public:
    QList<QUrl> all() const
    {
        const QMutexLocker locked(&m_lock);
        return m_urls;
    }
    qsizetype size() const { return all().size(); }
    void append(const QUrl &url)
    {
        const QMutexLocker locked(&m_lock);
        m_urls.append(url);
    }
    void clear()
    {
        const QMutexLocker locked(&m_lock);
        m_urls.clear();
    }

private:
    mutable QMutex m_lock;
    QList<QUrl> m_urls;
};

// An AppState over a fixture home, a settings file of its own and fake
// desktop services whose answers the test sets. Timers are shrunk to
// milliseconds; scanners are the real ones over the fixture until a test
// replaces one in `scanners`.
class StateFixture
{
public:
    StateFixture();
    // Over a fixture home kept in `root`: another process's run over the
    // same files (a run that is killed, and the start after it).
    explicit StateFixture(const QString &root);
    ~StateFixture();

    FixtureHome home;
    QString settingsPath = home.rootPath(QStringLiteral("settings/app.tidwick.Tidwick.plist"));
    QString historyFolder = home.rootPath(QStringLiteral("state/app.tidwick.Tidwick.history"));
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<Notifications> notificationService = notifications;  // `notifications` unless a test swaps it
    Scanners scanners = Scanners::real();
    Timing timing;
    std::shared_ptr<MovableClock> clock = std::make_shared<MovableClock>(home.now());  // the state's now()
    std::shared_ptr<FakeRunningApplications> running = std::make_shared<FakeRunningApplications>();  // none
    std::shared_ptr<RunningApplications> runningService = running;  // `running` unless a test swaps it
    // Removals go to a Trash folder inside the fixture (`removal`), never to
    // the user's; a test may put the real Trash over a folder of its own here.
    std::shared_ptr<RecordingFileRemoval> removal =
        std::make_shared<RecordingFileRemoval>(home.rootPath(QStringLiteral("Trash")));
    std::shared_ptr<FileRemoval> removalService = removal;  // `removal` unless a test swaps it
    std::shared_ptr<ApplicationQuitter> quitter;  // the real one unless set

    // What the fakes answer; change them at any time.
    std::atomic<PermissionStatus> access{PermissionStatus::granted};
    std::optional<DiskUsage> volume;
    bool active = false;
    // What handing a URL to the desktop answers (a settings pane, or a file,
    // folder or the Trash to its opener); true when unset.
    std::function<bool(const QUrl &)> opensURL;
    bool fileManagerShows = true;  // whether the file manager shows what "Show in Finder" asks for
    // The file manager's and handlers' answers for the Trash; unset, the
    // state has neither service.
    std::function<void(std::function<void(bool)>)> showTrashInFileManager;
    std::function<bool()> trashHandlerRegistered;
    std::function<QString()> settingsSaveProblem;  // unset: settings can be saved
    // The folder chooser; unset, it never answers.
    std::function<void(const FolderChoice &, FolderAnswer)> chooseFolders;

    // What the fakes were asked.
    std::atomic<int> accessProbes{0};
    OpenedURLs openedURLs;
    QStringList revealedPaths;  // asked of the file manager
    int activations = 0;

    AppState &state();           // created on first use
    SettingsStore &store();      // the store the state writes to
    void restart();              // a new AppState over the same settings file
    // Writes the settings file directly, as a earlier run would have left it.
    void writeSettings(const QVariantMap &values);
    // What the settings file holds now, once queued writes are on disk.
    QVariantMap savedSettings();
    HistoryStore &historyStore();  // the store the state keeps its history in
    // The history as the next start would read it, once queued writes are on disk.
    QList<HistoryEntry> savedHistory();

    // A volume reading of `total` bytes with `free` available.
    static DiskUsage volumeReading(qint64 total, qint64 free, const QString &name = QStringLiteral("Data"));

    // How long ending a state waits for its background work; work that
    // outlives it fails the test (stuck work, not a slow machine).
    std::chrono::milliseconds workBound{std::chrono::minutes(5)};

private:
    void setUp();
    void endState();
    AppServices services();

    std::shared_ptr<SettingsStore> m_store;
    std::shared_ptr<HistoryStore> m_history;
    std::unique_ptr<AppState> m_state;
};

} // namespace tidwick::testing
