/*
 * Gives the uninstaller's QML tests real application bundles and fakes that they steer. The
 * constructor installs a SwitchableQuitter and two scanner hooks into the StateFixture: listing
 * reports the bundles in m_apps, and inspection waits on the current scan gate before returning
 * the recorded app. addApp writes the bundle and its parts to disk and records the InstalledApp.
 * reset opens the old gate, waits for work to end, and starts a new closed gate. m_apps and
 * m_scanGate are read on the scanners' threads, so every access takes m_mutex.
 */
#include "UninstallerFixture.h"

#include "ScreenFixture.h"
#include "app/AppIconCache.h"
#include "app/GenericAppIcon.h"
#include "platform/RemovalTarget.h"
#include "support/AppIconFiles.h"

#include <QFileInfo>
#include <QTest>

namespace tidwick::testing {

// Asks running applications to quit and answers, for every request, what
// the test set: ended or still running.
class SwitchableQuitter final : public ApplicationQuitter
{
public:
    // Atomic because the test sets it while requests may arrive on other threads.
    std::atomic<bool> quits{true};

    // Each request records the bundle path and is answered with quits as it stands now, so a later
    // setQuits leaves requests already made unchanged.
    std::unique_ptr<QuitRequest> requestQuit(const RunningApplication &app) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_requests.append(app.bundlePath);
        }
        class Request final : public QuitRequest
        {
        public:
            explicit Request(bool ends) : m_ends(ends) {}
            bool hasEnded() const override { return m_ends; }

        private:
            bool m_ends;
        };
        return std::make_unique<Request>(quits.load());
    }

    QStringList requests() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_requests;
    }

    void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_requests.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_requests;
};

namespace {

QString library(const FixtureHome &home, const QString &relative)
{
    // For example, "LaunchAgents/x.plist" becomes the home path "Library/LaunchAgents/x.plist".
    return home.homePath(QStringLiteral("Library/") + relative);
}

} // namespace

UninstallerFixture::UninstallerFixture(ScreenFixture &screens)
    : m_screens(screens), m_quitter(std::make_shared<SwitchableQuitter>()), m_scanGate(std::make_shared<Gate>())
{
    StateFixture &fx = m_screens.stateFixture();
    fx.quitter = m_quitter;
    // Both hooks capture this, so the fixture must outlive every scan that the state starts.
    fx.scanners.listAppBundles = [this](const Environment &) {
        const QMutexLocker lock(&m_mutex);
        QStringList bundles;
        for (const InstalledApp &app : m_apps)
            bundles.append(app.url);
        return bundles;
    };
    fx.scanners.inspectApp = [this](const Environment &, const QString &bundle, bool, const InstalledClaims &,
                                    std::stop_token stop) -> std::optional<InstalledApp> {
        std::shared_ptr<Gate> gate;
        {
            const QMutexLocker lock(&m_mutex);
            // The gate pointer is copied under the lock and waited on without it, so finishScan
            // and reset can take the lock while a scan waits. A stop request ends the wait, and
            // the inspection then returns nothing.
            gate = m_scanGate;
        }
        if (!gate->wait(stop))
            return std::nullopt;
        const QMutexLocker lock(&m_mutex);
        for (const InstalledApp &app : m_apps)
            if (app.url == bundle)
                return app;
        return std::nullopt;
    };
}

UninstallerFixture::~UninstallerFixture()
{
    // Opens the gate so that no inspection stays blocked once the fixture is gone.
    finishScan();
}

void UninstallerFixture::reset()
{
    AppState &s = m_screens.state();
    // The old gate is opened first so that a held scan can end; the wait then gives scans and
    // removals up to 5 seconds and only warns.
    finishScan();
    if (!QTest::qWaitFor([&s] { return !s.isScanningApps() && !s.isUninstalling(); }, 5000))
        qWarning("The last test's application scan or removal is still running.");
    m_screens.reset();
    // Counts resets so that addApp puts each test's bundles in a new folder.
    ++m_resets;
    {
        const QMutexLocker lock(&m_mutex);
        m_apps.clear();
        // A fresh gate, closed until finishScan.
        m_scanGate = std::make_shared<Gate>();
    }
    m_screens.stateFixture().running->setApplications({});
    m_quitter->quits = true;
    m_quitter->clear();
    s.setApps({});
    s.setAppQuery(QString());
    s.setAppSort(AppSort::size);
    s.setSelectedAppID(std::nullopt);
    s.setExcludedAppParts({});
    s.setUninstallResult(std::nullopt);
    s.setAlwaysUseTrash(true);
    // Marked as scanned now, so a visit to the list does not start a scan until forgetScan.
    s.setAppsScannedAt(m_screens.stateFixture().clock->now());
    s.refreshSelectedAppRunning();
}

QString UninstallerFixture::addApp(const QVariantMap &wanted)
{
    FixtureHome &home = m_screens.stateFixture().home;
    const QString name = wanted.value(QStringLiteral("name")).toString();
    // Numbered by m_made, which is never reset: the third app the fixture adds gets
    // org.tidwicktest.app3.
    const QString id = QStringLiteral("org.tidwicktest.app%1").arg(++m_made);
    // Each test's bundles in a folder of their own: the icon cache, which
    // lives as long as the process, never answers for an earlier test's.
    const QString folder = home.rootPath(QStringLiteral("Applications/Set %1").arg(m_resets));
    const QString bundle = home.makeApp(folder, name, id,
                                        wanted.value(QStringLiteral("version"), QStringLiteral("1.0")).toString(),
                                        qint64(wanted.value(QStringLiteral("bytes"), 20'000).toDouble()));
    const QString icon = wanted.value(QStringLiteral("icon"), QStringLiteral("good")).toString();
    if (icon == QLatin1String("good"))
        giveAppIcon(home, bundle, icnsBytes(QColor::fromHsv((m_made * 47) % 360, 160, 200), m_made));
    else if (icon == QLatin1String("broken"))
        giveAppIcon(home, bundle, icnsBytes(QColor(45, 140, 255)).left(200));
    const InstalledApp app = appOf(wanted, bundle);
    // The disk work in appOf runs unlocked; only the append needs the lock.
    const QMutexLocker lock(&m_mutex);
    m_apps.append(app);
    return bundle;
}

InstalledApp UninstallerFixture::appOf(const QVariantMap &wanted, const QString &bundle)
{
    FixtureHome &home = m_screens.stateFixture().home;
    InstalledApp app;
    app.url = bundle;
    app.name = wanted.value(QStringLiteral("name")).toString();
    // An explicit null version gives "—", and an absent one gives "1.0", the same default that
    // makeApp was given.
    app.version = wanted.contains(QStringLiteral("version")) && wanted.value(QStringLiteral("version")).isNull()
                      ? QStringLiteral("—")
                      : wanted.value(QStringLiteral("version"), QStringLiteral("1.0")).toString();
    if (wanted.contains(QStringLiteral("daysAgo")))
        app.lastUsed = m_screens.stateFixture().clock->now().addDays(-wanted.value(QStringLiteral("daysAgo")).toInt());
    // The bundle itself is the first part, sized by the allocated bytes of its executable.
    app.parts.append({QStringLiteral("Application"), bundle, FixtureHome::allocated(bundle + QStringLiteral("/Contents/MacOS/") + app.name), false,
                      identityAt(bundle)});
    int made = 0;
    for (const QVariant &entry : wanted.value(QStringLiteral("parts")).toList()) {
        const QVariantMap part = entry.toMap();
        // Each leftover is its own folder ("Application Support/<name> 1" and so on) holding one
        // data file of 5000 bytes unless the map says otherwise.
        const QString folder = library(home, QStringLiteral("Application Support/%1 %2").arg(app.name).arg(++made));
        const QString file = home.writeFile(folder + QStringLiteral("/data"),
                                            qint64(part.value(QStringLiteral("bytes"), 5000).toDouble()));
        app.parts.append({part.value(QStringLiteral("kind"), QStringLiteral("Application Support")).toString(),
                          folder, FixtureHome::allocated(file), part.value(QStringLiteral("unreadable")).toBool(),
                          identityAt(folder)});
    }
    for (int i = 0; i < wanted.value(QStringLiteral("launchAgents")).toInt(); ++i) {
        const QString agent = home.writeFile(
            library(home, QStringLiteral("LaunchAgents/org.tidwicktest.app%1.helper%2.plist").arg(m_made).arg(i)), 500);
        app.parts.append({launchAgentsKind, agent, FixtureHome::allocated(agent), false, identityAt(agent)});
    }
    return app;
}

void UninstallerFixture::listApps()
{
    QList<InstalledApp> apps;
    {
        const QMutexLocker lock(&m_mutex);
        apps = m_apps;
    }
    m_screens.state().setApps(apps);
}

void UninstallerFixture::forgetScan()
{
    m_screens.state().setAppsScannedAt(std::nullopt);
}

void UninstallerFixture::finishScan()
{
    const QMutexLocker lock(&m_mutex);
    m_scanGate->open();
}

void UninstallerFixture::setRunning(const QString &bundle, bool running)
{
    auto &fake = *m_screens.stateFixture().running;
    QList<RunningApplication> apps = fake.applications();
    // Any entry for the bundle is dropped first, so repeated calls never list it twice.
    apps.removeIf([&](const RunningApplication &app) { return app.bundlePath == bundle; });
    if (running)
        apps.append({9000 + apps.size(), bundle, std::nullopt});
    fake.setApplications(apps);
}

void UninstallerFixture::setQuits(bool quits)
{
    m_quitter->quits = quits;
}

QStringList UninstallerFixture::quitRequests() const
{
    return m_quitter->requests();
}

bool UninstallerFixture::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

int UninstallerFixture::iconLookups(const QString &bundle) const
{
    return AppIconCache::shared().diskLookups(bundle);
}

bool UninstallerFixture::drawsGenericIcon(const QString &bundle) const
{
    // Compares the cache's icon at size 72 with the generic icon at the same size.
    return AppIconCache::shared().icon(bundle, 72) == genericAppIcon(72);
}

} // namespace tidwick::testing
