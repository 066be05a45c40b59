/*
 * Builds an AppState for tests over a fixture home and wires its services from the fixture's
 * public fields: the fakes record what the state asks and answer from fields a test may change.
 * state() creates the state and its settings and history stores lazily, and endState waits for
 * background work before destroying the state. restart drops all three, so the next state reads
 * the same files back. savedSettings and savedHistory flush live stores before reading the files.
 */
#include "statesupport/StateFixture.h"

#include "platform/PropertyList.h"

#include <QFile>

namespace tidwick::testing {

StateFixture::StateFixture()
{
    setUp();
}

StateFixture::StateFixture(const QString &root) : home(root)
{
    setUp();
}

void StateFixture::setUp()
{
    using std::chrono::milliseconds;
    timing.locationTick = milliseconds(5);
    timing.developerWait = milliseconds(5);
    timing.autoScanCheck = milliseconds(20);
    timing.accessWatch = milliseconds(2);
    timing.volumeRefresh = milliseconds(20);
    timing.quitPoll = milliseconds(5);
    // No tool in a fixture should hold a test up for long.
    scanners.systemVolumesBytes = [](const Environment &) { return std::optional<qint64>(); };
    // By default the volume reads 500 GB total with 100 GB free.
    volume = volumeReading(500'000'000'000, 100'000'000'000);
}

StateFixture::~StateFixture()
{
    endState();
}

void StateFixture::endState()
{
    // Destroying a state whose work still runs would leave that work behind
    // (what quitting does on purpose), so a slow machine would decide the test.
    if (m_state && !m_state->finishWork(workBound))
        qFatal("StateFixture: the state's background work did not end within %lld s",
               qlonglong(std::chrono::duration_cast<std::chrono::seconds>(workBound).count()));
    // Reached only when there is no state or its work has ended.
    m_state.reset();
}

AppServices StateFixture::services()
{
    // Scanners, timing, clock and the services are copied when the state is made, so changing them
    // later takes effect only after restart. The lambdas below capture `this` and read their
    // fields live.
    AppServices s = AppServices::forEnvironment(home.environment(), m_store, notificationService);
    s.scanners = scanners;
    s.timing = timing;
    s.env.clock = clock;
    s.env.runningApplications = runningService;
    s.removal = removalService;
    s.history = m_history;
    // An unset quitter keeps the one from forEnvironment.
    if (quitter)
        s.quitter = quitter;
    s.probeFullDiskAccess = [this] {
        ++accessProbes;
        return access.load();
    };
    s.readVolumeFigures = [this] { return volume; };
    s.openURL = [this](const QUrl &url) {
        openedURLs.append(url);
        return opensURL ? opensURL(url) : true;
    };
    // Both ways of opening share the one fake, so both land in openedURLs.
    s.openWithDesktop = s.openURL;
    s.showInFileManager = [this](const QString &path, std::function<void(bool)> answered) {
        revealedPaths.append(path);
        // Answered at once with the current fileManagerShows.
        answered(fileManagerShows);
    };
    s.isApplicationActive = [this] { return active; };
    s.activateApplication = [this] { ++activations; };
    s.showTrashInFileManager = showTrashInFileManager;
    s.trashHandlerRegistered = trashHandlerRegistered;
    s.settingsSaveProblem = settingsSaveProblem;
    s.chooseFolders = [this](const FolderChoice &choice, FolderAnswer answer) {
        if (chooseFolders)
            chooseFolders(choice, std::move(answer));
    };
    return s;
}

AppState &StateFixture::state()
{
    if (!m_state) {
        // A store is kept across calls and made only when missing; restart is what clears it.
        if (!m_store)
            m_store = std::make_shared<SettingsStore>(settingsPath);
        if (!m_history)
            m_history = std::make_shared<HistoryStore>(historyFolder);
        m_state = std::make_unique<AppState>(services());
    }
    return *m_state;
}

SettingsStore &StateFixture::store()
{
    // Makes sure the store exists before it is dereferenced.
    state();
    return *m_store;
}

void StateFixture::restart()
{
    endState();
    m_store.reset();  // flushes what the last run wrote
    m_history.reset();
    state();
}

HistoryStore &StateFixture::historyStore()
{
    state();
    return *m_history;
}

QList<HistoryEntry> StateFixture::savedHistory()
{
    if (m_history)
        m_history->flush();
    if (m_store)
        m_store->flush();
    // Reads through a fresh HistoryStore, as a new start would; a failed load gives an empty list.
    return HistoryStore(historyFolder).load(historyLimit).value_or(QList<HistoryEntry>());
}

void StateFixture::writeSettings(const QVariantMap &values)
{
    home.writeText(settingsPath, toXmlPropertyList(values));
}

QVariantMap StateFixture::savedSettings()
{
    if (m_store)
        m_store->flush();
    const auto root = readPropertyList(settingsPath);
    // A missing or unreadable file gives an empty map.
    return root ? root->toMap() : QVariantMap();
}

DiskUsage StateFixture::volumeReading(qint64 total, qint64 free, const QString &name)
{
    DiskUsage reading;
    reading.volumeName = name;
    reading.totalBytes = total;
    reading.freeBytes = free;
    return reading;
}

} // namespace tidwick::testing
