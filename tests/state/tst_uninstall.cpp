/*
 * Tests the uninstall flow of AppState. Each test builds applications with their leftovers in a
 * fixture home, scans them with the real reader, then calls uninstallSelectedApp and checks what
 * was asked to quit, what launchctl unloaded, and what was removed or kept. It also checks the
 * result sentence, the history and the disk reading. init gives every test a new StateFixture
 * whose removal service is a RecordingFileRemoval, so removals can be listed and made to fail;
 * some tests swap in the real FreedesktopTrash or ProcessRunningApplications to watch real
 * processes. Scans and uninstalls run asynchronously, so the helpers block with qWaitFor until
 * isScanningApps or isUninstalling turns false. Tests that mount file systems skip unless
 * initTestCase entered a private mount namespace.
 */
#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "scan/Measure.h"
#include "state/Uninstall.h"
#include "platform/FreedesktopTrash.h"
#include "platform/TreeDeletion.h"
#include "support/FileFaults.h"
#include "support/FoundTargets.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Set once in initTestCase. Tests that mount a tmpfs or bind-mount the home check it and skip when
// it is false.
bool g_privateMounts = false;

// Running processes of other tests may share our user: identifiers of our
// own keep them apart from this test's applications.
QString uniqueIdentifier(const QString &name)
{
    // The name is lowercased and followed by the first ten characters of a 128-bit UUID written
    // without braces or dashes. Two runs that both install "Kiwi" therefore get different
    // identifiers, and a process scan never confuses them.
    return QStringLiteral("org.tidwicktest.") + name.toLower() + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// An application with a leftover of each common kind, as the reader finds
// them: the bundle, preferences, caches, a launch agent, support, logs.
struct AppOnDisk {
    // Display name. It names the bundle, its executable, and the Application Support and Logs
    // leftovers.
    QString name;
    // Unique identifier. It names the Preferences, Caches and LaunchAgents leftovers.
    QString id;
    QString bundle;
    // Path of the launch agent plist, kept so tests can check that it was unloaded, removed and
    // later put back.
    QString agent;
};

// Writes five leftovers beside the bundle made by makeApp: three named by identifier and two by
// display name, with sizes from 500 to 300,000 bytes. A full scan therefore lists six parts, which
// anApplicationThatQuitsIsRemovedWhole checks. The caches live in a folder of their own, so tests
// can grow that part or delete it after the scan.
AppOnDisk installApp(FixtureHome &home, const QString &folder, const QString &name)
{
    AppOnDisk app{name, uniqueIdentifier(name), {}, {}};
    app.bundle = home.makeApp(folder, name, app.id);
    const QString library = home.homePath(QStringLiteral("Library")) + QLatin1Char('/');
    home.writeFile(library + QStringLiteral("Preferences/") + app.id + QStringLiteral(".plist"), 2'000);
    home.writeFile(library + QStringLiteral("Caches/") + app.id + QStringLiteral("/cache.db"), 300'000);
    app.agent = home.writeFile(library + QStringLiteral("LaunchAgents/") + app.id + QStringLiteral(".helper.plist"), 500);
    home.writeFile(library + QStringLiteral("Application Support/") + name + QStringLiteral("/data"), 40'000);
    home.writeFile(library + QStringLiteral("Logs/") + name + QStringLiteral("/log.txt"), 9'000);
    return app;
}

// A copy of a system program as the bundle's executable, so that the
// process runs from inside the bundle.
QString executableFrom(const AppOnDisk &app, const QString &program)
{
    // The path follows Contents/MacOS/<name>. Any file already there is removed first because
    // QFile::copy does not overwrite. An empty string signals that the copy failed, and callers
    // test for it with isEmpty.
    const QString exe = app.bundle + QStringLiteral("/Contents/MacOS/") + app.name;
    QFile::remove(exe);
    return QFile::copy(program, exe) ? exe : QString();
}

// Matches the exact bundle path and returns a copy of the entry, so a test can compare it with the
// scanned one. nullopt means the application is no longer listed.
std::optional<InstalledApp> listed(const AppState &state, const QString &bundle)
{
    for (const InstalledApp &app : state.apps())
        if (app.url == bundle)
            return app;
    return std::nullopt;
}

QStringList pathsOf(const QList<AppPart> &parts)
{
    QStringList paths;
    for (const AppPart &part : parts)
        paths.append(part.url);
    return paths;
}

// Sums sizes in decimal megabytes, the unit UninstallResult::removed takes. For example, the
// 2,000-byte preferences plus the 300,000-byte cache give 0.302.
double megabytes(const QList<AppPart> &parts)
{
    double mb = 0;
    for (const AppPart &part : parts)
        mb += double(part.bytes) / 1'000'000.0;
    return mb;
}

// Scans with the real reader over the fixture and returns the application.
std::optional<InstalledApp> scanned(AppState &state, const QString &bundle)
{
    // If the scan has not ended within ten seconds, this returns nullopt, so the caller's QVERIFY
    // fails instead of reading a half-filled list.
    state.scanApps(true);
    if (!QTest::qWaitFor([&] { return !state.isScanningApps(); }, 10'000))
        return std::nullopt;
    return listed(state, bundle);
}

bool uninstalled(AppState &state, const InstalledApp &app)
{
    // Returns true once the uninstall has ended, whether it succeeded or not. The outcome is read
    // from uninstallResult.
    state.uninstallSelectedApp(app);
    return QTest::qWaitFor([&] { return !state.isUninstalling(); }, 20'000);
}

// Parts of the application kept as they are, unchecked.
void uncheck(AppState &state, const QList<AppPart> &parts)
{
    // An unchecked part is left out of partsToRemove, so it stays on disk and stays listed.
    for (const AppPart &part : parts)
        state.setAppPartChecked(part.url, false);
}

RunningApplication runningFrom(const AppOnDisk &app, qint64 pid)
{
    // Field order is pid, path, identifier, as in every RunningApplication built below.
    return {pid, app.bundle, app.id};
}

} // namespace

class TestUninstall : public QObject
{
    Q_OBJECT

    StateFixture *m_fixture = nullptr;
    // Shared with the fixture's removalService, so the test can still read its trash and delete
    // calls and mark paths to fail with failFor after handing it over.
    std::shared_ptr<RecordingFileRemoval> m_removal;

    // Every removal asked for, moves and deletions alike, in order.
    QList<QStringList> removalCalls() const { return m_removal->trashCalls() + m_removal->deleteCalls(); }

    StateFixture &fixture() { return *m_fixture; }
    AppState &state() { return m_fixture->state(); }
    QString applications() const { return m_fixture->home.rootPath(QStringLiteral("Applications")); }

private slots:
    // Entered once for the whole run. Without root it is expected to fail, and the mount tests
    // then skip.
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    void init()
    {
        // A new fixture for each test, so no state, history or files carry over between tests.
        m_fixture = new StateFixture;
        m_removal = std::make_shared<RecordingFileRemoval>(m_fixture->home.rootPath(QStringLiteral("Trash")));
        // Every test starts with the recording removal. Tests that need real Trash behaviour
        // replace it before the scan.
        m_fixture->removalService = m_removal;
    }

    void cleanup()
    {
        // Deleting the fixture ends the state. m_removal lives on until the next init replaces it.
        delete m_fixture;
        m_fixture = nullptr;
    }

    // Each row pairs a running process with the identifier given to the app at
    // /Applications/Kiwi.app. Every row that matches runs from the bundle or inside it, and every
    // row running elsewhere fails whatever its identifier, so location decides in these rows.
    void runningInstances_data()
    {
        QTest::addColumn<RunningApplication>("running");
        QTest::addColumn<std::optional<QString>>("appID");
        QTest::addColumn<bool>("matches");
        const QString bundle = QStringLiteral("/Applications/Kiwi.app");
        QTest::newRow("this bundle, no identifier")
            << RunningApplication{1, bundle + QStringLiteral("/"), std::nullopt} << std::optional<QString>() << true;
        QTest::newRow("this bundle, same identifier")
            << RunningApplication{1, bundle, QStringLiteral("com.example.kiwi")}
            << std::optional<QString>(QStringLiteral("com.example.kiwi")) << true;
        QTest::newRow("a helper application nested in the bundle")
            << RunningApplication{6, bundle + QStringLiteral("/Contents/Frameworks/Kiwi Helper.app"),
                                  QStringLiteral("com.example.kiwi.helper")}
            << std::optional<QString>(QStringLiteral("com.example.kiwi")) << true;
        QTest::newRow("another copy, same identifier")
            << RunningApplication{2, QStringLiteral("/Volumes/Old/Kiwi.app"), QStringLiteral("com.example.kiwi")}
            << std::optional<QString>(QStringLiteral("com.example.kiwi")) << false;
        // The path begins with the bundle's path as a string, so the match must stop at a path
        // separator rather than compare a plain prefix.
        QTest::newRow("a sibling whose name begins the same")
            << RunningApplication{7, QStringLiteral("/Applications/Kiwi.app Old.app"), QStringLiteral("com.example.old")}
            << std::optional<QString>(QStringLiteral("com.example.kiwi")) << false;
        QTest::newRow("identifier differs in case")
            << RunningApplication{3, QStringLiteral("/x/K.app"), QStringLiteral("com.example.Kiwi")}
            << std::optional<QString>(QStringLiteral("com.example.kiwi")) << false;
        QTest::newRow("we have no identifier")
            << RunningApplication{4, QStringLiteral("/x/K.app"), QStringLiteral("com.example.kiwi")}
            << std::optional<QString>() << false;
        // Two empty identifiers do not make a match.
        QTest::newRow("both empty identifiers")
            << RunningApplication{5, QStringLiteral("/x/K.app"), QString()} << std::optional<QString>(QString()) << false;
    }

    void runningInstances()
    {
        QFETCH(RunningApplication, running);
        QFETCH(std::optional<QString>, appID);
        QFETCH(bool, matches);
        InstalledApp app;
        app.url = QStringLiteral("/Applications/Kiwi.app");
        app.bundleID = appID;
        // isRunningInstance and quitTargets are checked against the same row. A process shown as
        // running is exactly one that would be asked to quit.
        QCOMPARE(isRunningInstance(running, app), matches);
        // What the panel calls running is what a removal asks to quit.
        QCOMPARE(quitTargets(app, {running}).size(), matches ? 1 : 0);
    }

    void quitTargetsAreWhatRunsInsideTheBundle()
    {
        InstalledApp app;
        app.url = QStringLiteral("/Applications/Kiwi.app");
        app.bundleID = QStringLiteral("com.example.kiwi");
        const RunningApplication here{10, app.url, QStringLiteral("com.example.kiwi")};
        const RunningApplication copy{11, QStringLiteral("/tmp/Kiwi.app"), QStringLiteral("com.example.kiwi")};
        const RunningApplication silent{12, app.url, std::nullopt};
        const RunningApplication other{13, QStringLiteral("/Applications/Fig.app"), QStringLiteral("com.example.fig")};
        const RunningApplication helper{14, app.url + QStringLiteral("/Contents/Helpers/Kiwi Agent.app"), std::nullopt};
        // The result keeps input order and drops the copy in /tmp and Fig. The same list comes
        // back after bundleID is reset, so here the identifier plays no part in choosing targets.
        QCOMPARE(quitTargets(app, {silent, here, other, copy, helper}), (QList<RunningApplication>{silent, here, helper}));
        app.bundleID.reset();
        QCOMPARE(quitTargets(app, {silent, here, other, copy, helper}), (QList<RunningApplication>{silent, here, helper}));
    }

    void removedSentence_data()
    {
        QTest::addColumn<bool>("wholeApp");
        QTest::addColumn<bool>("usedTrash");
        QTest::addColumn<QString>("sentence");
        // 412 is passed as megabytes and shown as "412 MB". A whole app moved to the Trash asks
        // the user to empty it, while deleted leftovers report the space as already freed.
        QTest::newRow("whole, Trash") << true << true << QStringLiteral("Kiwi moved to the Trash. Empty it to free 412 MB.");
        QTest::newRow("leftovers, deleted") << false << false << QStringLiteral("Leftovers deleted. 412 MB freed.");
    }

    void removedSentence()
    {
        QFETCH(bool, wholeApp);
        QFETCH(bool, usedTrash);
        QFETCH(QString, sentence);
        const QVariantMap shown =
            uninstallResultMap(UninstallResult::removed(QStringLiteral("Kiwi"), 412, wholeApp, usedTrash)).toMap();
        QCOMPARE(shown.value(QStringLiteral("sentence")).toString(), sentence);
        QCOMPARE(shown.value(QStringLiteral("kind")).toString(), QStringLiteral("removed"));
        // No result maps to an invalid QVariant, which the panel can read as nothing to show.
        QVERIFY(!uninstallResultMap(std::nullopt).isValid());
    }

    // The whole application, running from its bundle: it is asked to quit,
    // ends, its launch agent is unloaded while its file still exists, and
    // every part goes.
    void anApplicationThatQuitsIsRemovedWhole()
    {
        FixtureHome &home = fixture().home;
        const QString log = home.rootPath(QStringLiteral("launchctl.log"));
        // The fake launchctl appends its first three arguments, then "present" if the third one,
        // the agent path, still exists. The log expected at 267 therefore proves that bootout ran
        // before the agent file was removed.
        home.makeTool(home.rootPath(QStringLiteral("bin/launchctl")),
                      "{ echo \"$1 $2 $3\"; [ -e \"$3\" ] && echo present; } >> '" + log.toUtf8() + "'");
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        const AppOnDisk fig = installApp(home, applications(), QStringLiteral("Fig"));
        // /bin/sleep copied into the bundle runs from Contents/MacOS, so the real process list
        // sees it inside Kiwi.app.
        const QString exe = executableFrom(kiwi, QStringLiteral("/bin/sleep"));
        QVERIFY(!exe.isEmpty());
        // Reads real processes instead of the fixture's fake list, so the quit request reaches the
        // sleep process.
        fixture().runningService = std::make_shared<ProcessRunningApplications>();
        QProcess process;
        process.start(exe, {QStringLiteral("60")});
        QVERIFY(process.waitForStarted());

        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        // The bundle plus the five leftovers written by installApp.
        QCOMPARE(app->parts.size(), 6);
        QVERIFY(s.isAppRunning(*app));
        s.setSelectedAppID(kiwi.bundle);
        // The volume reading set before the uninstall is what disk() reports afterwards (checked
        // at 274), showing the disk is read again after a removal.
        fixture().volume = StateFixture::volumeReading(500'000'000'000, 123'000'000'000);
        QVERIFY(uninstalled(s, *app));

        QTRY_COMPARE(process.state(), QProcess::NotRunning);
        // sleep does not handle the quit signal and dies from it, which QProcess reports as a
        // crash exit.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(app->parts), true));
        // One removal call holding all six paths in the scanned part order. Fig's parts are not
        // touched.
        QCOMPARE(removalCalls(), QList<QStringList>{pathsOf(app->parts)});
        for (const AppPart &part : app->parts)
            QVERIFY2(!exists(part.url), qPrintable(part.url));
        QFile unloads(log);
        QVERIFY(unloads.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(unloads.readAll()),
                 QStringLiteral("bootout gui/%1 %2\npresent\n").arg(::getuid()).arg(kiwi.agent));
        QVERIFY(!listed(s, kiwi.bundle));
        // With Kiwi gone from the list, the selection moves to the remaining application, Fig.
        QCOMPARE(s.selectedAppID(), std::optional(fig.bundle));
        QCOMPARE(s.history().first().summary,
                 QStringLiteral("Uninstalled Kiwi · ") + megabytesText(megabytes(app->parts)));
        QCOMPARE(s.history().first().trashed.size(), 6);
        QCOMPARE(s.disk().freeBytes, 123'000'000'000);
        QVERIFY(!s.isAppRunning(*app));
    }

    // The process ignores SIGTERM, so the quit fails and the uninstall stops before touching
    // anything: no launchctl call, no removal, and history, disk reading and listing are all
    // unchanged.
    void anApplicationThatRefusesKeepsEverything()
    {
        FixtureHome &home = fixture().home;
        const QString log = home.rootPath(QStringLiteral("launchctl.log"));
        home.makeTool(home.rootPath(QStringLiteral("bin/launchctl")), "echo \"$@\" >> '" + log.toUtf8() + "'");
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        const QString exe = executableFrom(kiwi, QStringLiteral("/bin/sh"));
        QVERIFY(!exe.isEmpty());
        fixture().runningService = std::make_shared<ProcessRunningApplications>();
        QProcess process;
        // "ready" is printed only after the trap is installed. waitForReadyRead therefore
        // guarantees SIGTERM is already ignored before the uninstall starts.
        process.start(exe, {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; while :; do sleep 0.05; done")});
        QVERIFY(process.waitForReadyRead(5000));

        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        const QList<HistoryEntry> history = s.history();
        const DiskUsage disk = s.disk();
        // A free-space reading of one byte would show up in disk() if it were read again. The
        // comparison at 309 proves the failed uninstall did not read it.
        fixture().volume = StateFixture::volumeReading(500'000'000'000, 1);
        QVERIFY(uninstalled(s, *app));

        QCOMPARE(s.uninstallResult(),
                 UninstallResult::failed(QStringLiteral("Kiwi didn’t quit. Quit it yourself, then try again.")));
        QCOMPARE(s.property("uninstallResult").toMap().value(QStringLiteral("sentence")).toString(),
                 QStringLiteral("Kiwi didn’t quit. Quit it yourself, then try again."));
        QCOMPARE(process.state(), QProcess::Running);
        QVERIFY(removalCalls().isEmpty());
        // The log file is created only if launchctl ran, so its absence means no agent was
        // unloaded.
        QVERIFY(!QFile::exists(log));
        for (const AppPart &part : app->parts)
            QVERIFY(exists(part.url));
        QCOMPARE(s.history(), history);
        QCOMPARE(s.disk(), disk);
        QCOMPARE(listed(s, kiwi.bundle), app);
        // kill sends SIGKILL, which the trap cannot ignore, so the test process does not outlive
        // the test.
        process.kill();
        process.waitForFinished();
    }

    // Real processes: the application and a helper nested in its bundle
    // count as it running and are asked to quit; another copy with the same
    // identifier neither counts nor is signalled. Also where the bundle is
    // reached through a linked ~/Applications, as /proc names the target.
    void onlyWhatRunsFromTheBundleQuits_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("in /Applications") << false;
        QTest::newRow("in a linked ~/Applications") << true;
    }

    void onlyWhatRunsFromTheBundleQuits()
    {
        QFETCH(bool, linked);
        FixtureHome &home = fixture().home;
        QString folder = applications();
        QString copyFolder = home.homePath(QStringLiteral("Applications"));
        // In the linked row the folders swap roles. The target goes into ~/Applications, which is
        // turned into a link to Volumes/Second/Apps, and the copy goes into /Applications.
        if (linked) {
            std::swap(folder, copyFolder);
            QVERIFY(QDir(folder).removeRecursively());
            home.makeSymlink(folder, home.makeFolder(home.rootPath(QStringLiteral("Volumes/Second/Apps"))));
        }
        const AppOnDisk target = installApp(home, folder, QStringLiteral("Target"));
        const QString helper = home.makeApp(target.bundle + QStringLiteral("/Contents/Frameworks"),
                                            QStringLiteral("TargetHelper"), target.id + QStringLiteral(".helper"));
        const QString copy = home.makeApp(copyFolder, QStringLiteral("Target Copy"), target.id);
        fixture().runningService = std::make_shared<ProcessRunningApplications>();
        QProcess mainProcess, helperProcess, copyProcess;
        // Runs on every exit, including a failed QVERIFY, so none of the three sleep processes
        // outlives the test.
        const auto stopAll = qScopeGuard([&] {
            for (QProcess *process : {&mainProcess, &helperProcess, &copyProcess}) {
                process->kill();
                process->waitForFinished();
            }
        });
        auto start = [](QProcess &process, const QString &bundle) {
            // The executable is named after the bundle without ".app", so each process runs from
            // its own Contents/MacOS.
            const QString exe = bundle + QStringLiteral("/Contents/MacOS/") + QFileInfo(bundle).completeBaseName();
            QFile::remove(exe);
            if (!QFile::copy(QStringLiteral("/bin/sleep"), exe))
                return false;
            process.start(exe, {QStringLiteral("60")});
            return process.waitForStarted();
        };

        AppState &s = state();
        const auto app = scanned(s, target.bundle);
        QVERIFY(app);
        // The processes start one at a time so each step can be checked: the copy alone does not
        // make the target count as running, and the helper nested in it does.
        QVERIFY(start(copyProcess, copy));
        QVERIFY(!s.isAppRunning(*app));
        QVERIFY(start(helperProcess, helper));
        QVERIFY(s.isAppRunning(*app));
        QVERIFY(start(mainProcess, target.bundle));
        // The executables changed after the scan: the removal frees what is there now.
        QList<AppPart> present = app->parts;
        // Each part is measured again now that /bin/sleep has replaced the executables. The check
        // at 370 shows the bundle grew, so the expected figure differs from the scanned one.
        for (AppPart &part : present)
            part.bytes = measureItem(part.url).bytes;
        QVERIFY(megabytes(present) > megabytes(app->parts));
        QVERIFY(uninstalled(s, *app));

        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Target"), megabytes(present), true));
        for (QProcess *ended : {&mainProcess, &helperProcess}) {
            QTRY_COMPARE(ended->state(), QProcess::NotRunning);
            // For a process ended by a signal, QProcess reports the signal number as the exit
            // code, so this shows both were ended by SIGTERM.
            QCOMPARE(ended->exitCode(), SIGTERM);
        }
        // The copy with the same identifier was never signalled and its bundle was not removed.
        QCOMPARE(copyProcess.state(), QProcess::Running);
        QVERIFY(exists(copy));
    }

    // Beside an installed look-alike: the scan leaves the beta's launch agent
    // to the beta, so the removal neither unloads nor moves it.
    void anotherApplicationsAgentStays()
    {
        FixtureHome &home = fixture().home;
        const QString log = home.rootPath(QStringLiteral("launchctl.log"));
        home.makeTool(home.rootPath(QStringLiteral("bin/launchctl")), "echo \"$1 $2 $3\" >> '" + log.toUtf8() + "'");
        // The browser's identifier is a prefix of the beta's, and the beta's agent name begins
        // with the browser's identifier. Only a match on the whole identifier keeps the two agents
        // apart.
        const QString browser =
            home.makeApp(applications(), QStringLiteral("Example Browser"), QStringLiteral("com.example.Browser"));
        const QString beta = home.makeApp(home.homePath(QStringLiteral("Applications")),
                                          QStringLiteral("Example Browser Beta"), QStringLiteral("com.example.Browser.beta"));
        const QString agents = home.homePath(QStringLiteral("Library/LaunchAgents")) + QLatin1Char('/');
        const QString own = home.writeFile(agents + QStringLiteral("com.example.Browser.update.plist"), 500);
        const QString betas = home.writeFile(agents + QStringLiteral("com.example.Browser.beta.update.plist"), 500);

        AppState &s = state();
        const auto app = scanned(s, browser);
        QVERIFY(app);
        // The scan gives each agent to its own application. The uninstall then removes only the
        // browser's agent and runs bootout only for it.
        QCOMPARE(pathsOf(app->parts), (QStringList{browser, own}));
        QCOMPARE(pathsOf(listed(s, beta)->parts), (QStringList{beta, betas}));
        QVERIFY(uninstalled(s, *app));
        QVERIFY(exists(betas));
        QVERIFY(!exists(own));
        QFile unloads(log);
        QVERIFY(unloads.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(unloads.readAll()), QStringLiteral("bootout gui/%1 %2\n").arg(::getuid()).arg(own));
    }

    // Only the leftovers, while the application runs: nobody is asked to
    // quit, and the application stays listed with what is left.
    void leftoversOfARunningApplication()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        // This quitter never lets an application end. Any request would be recorded, and the check
        // at 430 expects none.
        auto quitter = std::make_shared<FakeApplicationQuitter>(FakeApplicationQuitter::never);
        fixture().quitter = quitter;
        fixture().running->setApplications(QList{runningFrom(kiwi, 4242)});
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        QVERIFY(s.isAppRunning(*app));
        s.setSelectedAppID(kiwi.bundle);
        // The scan's first part is the bundle and its last the logs. Unchecking both leaves four
        // leftovers, so the removal is not whole and no quit is needed.
        const AppPart bundle = app->parts.first();
        const AppPart logs = app->parts.last();
        uncheck(s, {bundle, logs});
        const QList<AppPart> chosen = s.partsToRemove(*app);
        QCOMPARE(chosen.size(), 4);
        QVERIFY(uninstalled(s, *app));

        QVERIFY(quitter->requests().isEmpty());
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(chosen), false));
        QCOMPARE(s.history().first().summary, QStringLiteral("Kiwi leftovers · ") + megabytesText(megabytes(chosen)));
        // The application stays listed, holding only the two parts that were kept.
        QCOMPARE(listed(s, kiwi.bundle)->parts, (QList<AppPart>{bundle, logs}));
        QVERIFY(exists(bundle.url) && exists(logs.url));
        QCOMPARE(s.selectedAppID(), std::optional(kiwi.bundle));
        // Unchecked parts are cleared once the removal is done.
        QVERIFY(s.excludedAppParts().isEmpty());
    }

    // The application and a helper nested in its bundle are asked once
    // each, and the removal waits for both to end; another copy under the
    // same identifier is left alone.
    void everyProcessOfTheBundleIsAskedOnce()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        auto quitter = std::make_shared<FakeApplicationQuitter>(3);
        fixture().quitter = quitter;
        const RunningApplication elsewhere{77, QStringLiteral("/Volumes/Old/Kiwi.app"), kiwi.id};
        const RunningApplication helper{79, kiwi.bundle + QStringLiteral("/Contents/Frameworks/Kiwi Helper.app"),
                                        kiwi.id + QStringLiteral(".helper")};
        // Four processes: Kiwi itself, a copy elsewhere with the same identifier, a helper nested
        // in the bundle, and Fig with no identifier.
        fixture().running->setApplications(QList{runningFrom(kiwi, 76), elsewhere, helper,
                                                 RunningApplication{78, QStringLiteral("/Applications/Fig.app"), {}}});
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        QVERIFY(uninstalled(s, *app));
        // Quit requests go out in list order, one per process, and only to the two inside the
        // bundle.
        QCOMPARE(quitter->requests(), (QList<RunningApplication>{runningFrom(kiwi, 76), helper}));
        QCOMPARE(s.uninstallResult()->kind, UninstallResult::Kind::removed);
        QVERIFY(s.uninstallResult()->wholeApp);
    }

    // The bundle is always unchecked. The first chosenCount leftovers are chosen, and the last
    // failing of those are made to fail. For example, five chosen with one failing: four go, the
    // fifth stays, giving "Deleted 4 of 5 items".
    void partialRemovals_data()
    {
        QTest::addColumn<bool>("useTrash");
        QTest::addColumn<int>("chosenCount");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("sentence");  // %1: the removal's own error for the first part left
        QTest::newRow("one of two left, Trash")
            << true << 2 << 1 << QStringLiteral("Moved 1 of 2 items. The rest couldn’t be removed.");
        QTest::newRow("one of five locked, deleting")
            << false << 5 << 1 << QStringLiteral("Deleted 4 of 5 items. The rest couldn’t be removed.");
        // When every chosen part fails, the sentence names the application and appends the
        // removal's error for the first part left.
        QTest::newRow("nothing moved")
            << true << 2 << 2 << QStringLiteral("Couldn’t move Kiwi to the Trash. %1");
        QTest::newRow("nothing deleted")
            << false << 3 << 3 << QStringLiteral("Couldn’t delete Kiwi. %1");
    }

    void partialRemovals()
    {
        QFETCH(bool, useTrash);
        QFETCH(int, chosenCount);
        QFETCH(int, failing);
        QFETCH(QString, sentence);
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        s.setAlwaysUseTrash(useTrash);
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        const QList<AppPart> leftovers = app->parts.mid(1);
        // first(1) is the bundle. leftovers.mid(chosenCount) is everything after the chosen
        // leftovers, so what stays checked is exactly the first chosenCount leftovers.
        uncheck(s, app->parts.first(1) + leftovers.mid(chosenCount));
        const QList<AppPart> chosen = s.partsToRemove(*app);
        QCOMPARE(chosen.size(), chosenCount);
        for (const AppPart &part : chosen.last(failing))
            m_removal->failFor({part.url});
        QVERIFY(uninstalled(s, *app));

        const QList<AppPart> gone = chosen.first(chosenCount - failing);
        // chosen.last(failing) failed, so the first part left is the one right after the parts
        // that went.
        const QString firstLeft = chosen.at(chosenCount - failing).url;
        // Rows containing %1 expect the text removalErrorText gives for that path with EPERM in
        // the chosen mode.
        const QString wanted = sentence.contains(QStringLiteral("%1"))
                                     ? sentence.arg(removalErrorText(firstLeft, EPERM, useTrash))
                                     : sentence;
        QCOMPARE(s.uninstallResult(), UninstallResult::failed(wanted));
        // An entry is added to history only when at least one part actually went.
        QCOMPARE(s.history().size(), gone.isEmpty() ? 0 : 1);
        InstalledApp expected = *app;
        // The entry keeps the bundle, the unchosen parts and the failed ones. Only parts that went
        // are dropped.
        expected.parts.removeIf([&](const AppPart &part) { return gone.contains(part); });
        QCOMPARE(listed(s, kiwi.bundle), std::optional(expected));
        for (const AppPart &part : chosen)
            QCOMPARE(exists(part.url), !gone.contains(part));
    }

    // Gone before the removal: it counts as removed but frees nothing now.
    void aPartAlreadyGoneFreesNothing()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        // The Caches part is a folder, and it is deleted between the scan and the removal.
        const AppPart caches = app->parts.at(2);
        QVERIFY(QDir(caches.url).removeRecursively());
        QVERIFY(uninstalled(s, *app));
        QList<AppPart> freed = app->parts;
        // The result is still "removed", not failed, but the deleted part adds nothing to the
        // megabytes freed.
        freed.removeAt(2);
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(freed), true));
    }

    // A part that changed since the scan frees the size it had when it went.
    void aPartThatGrewFreesItsSizeThen()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        QList<AppPart> freed = app->parts;
        // The file added after the scan counts by its allocated size, not the 2,000,000 bytes
        // written, since allocation is what removing it frees.
        freed[2].bytes += FixtureHome::allocated(fixture().home.writeFile(freed.at(2).url + QStringLiteral("/grown.bin"), 2'000'000));
        QVERIFY(uninstalled(s, *app));
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(freed), true));
        QCOMPARE(s.history().first().summary, QStringLiteral("Uninstalled Kiwi · ") + megabytesText(megabytes(freed)));
    }

    // A history that cannot be saved: the result says what went to the
    // Trash cannot be put back from here; the history stays in view.
    void anUninstallWhoseHistoryCannotBeSavedSaysSo()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        // A folder where the history index file should go makes saving the history fail.
        QVERIFY(QDir().mkpath(fixture().historyFolder + QStringLiteral("/index.json")));
        QVERIFY(uninstalled(s, *app));
        UninstallResult expected = UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(app->parts), true);
        // historyUnsaved adds the second half of the sentence checked below.
        expected.historyUnsaved = true;
        QCOMPARE(s.uninstallResult(), expected);
        QCOMPARE(s.uninstallResultValue().toMap().value(QStringLiteral("sentence")).toString(),
                 QStringLiteral("Kiwi moved to the Trash. Empty it to free %1. Tidwick couldn\u2019t save this sweep "
                                "to its history: the files are in the Trash, but they can\u2019t be put back from "
                                "Tidwick until it can save.")
                     .arg(megabytesText(megabytes(app->parts))));
        // Even unsaved, the entry stays in the in-memory history, so the sweep remains in view.
        QCOMPARE(s.history().size(), 1);
    }

    // The reader found the application's caches; then ~/Library/Caches
    // became a link to a folder outside the home holding a folder of the
    // same name, which neither mode may touch or bring into the Trash.
    void aParentSwappedForALinkIsLeftAlone_data()
    {
        // Adds the toTrash column, so the test runs once moving to the Trash and once deleting.
        addRemovalModeRows();
    }
    void aParentSwappedForALinkIsLeftAlone()
    {
        QFETCH(bool, toTrash);
        FixtureHome &home = fixture().home;
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        s.setAlwaysUseTrash(toTrash);
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        // The outside folder holds a folder with the same identifier name and file as the scanned
        // cache, so following the link would land on this file.
        const QString outside = home.writeText(home.rootPath(QStringLiteral("outside/") + kiwi.id + QStringLiteral("/cache.db")),
                                               "keep me");
        const QString caches = home.homePath(QStringLiteral("Library/Caches"));
        // The link replaces Library/Caches after the scan. The listed cache path now resolves
        // outside the home.
        QVERIFY(swapForLink(home, caches, home.rootPath(QStringLiteral("outside"))));

        QVERIFY(uninstalled(s, *app));
        QCOMPARE(fileText(outside), QByteArray("keep me"));
        QVERIFY(!s.history().first().trashed.contains(caches + QLatin1Char('/') + kiwi.id));
        // Only the cache part stays, so five of six go and the result is a failure naming the
        // counts.
        QCOMPARE(s.uninstallResult(),
                 UninstallResult::failed((toTrash ? QStringLiteral("Moved ") : QStringLiteral("Deleted "))
                                         + QStringLiteral("5 of 6 items. The rest couldn’t be removed.")));
    }

    // With the real Trash: a bundle with a file system mounted inside it
    // stays whole in either mode (emptying the Trash would delete what the
    // mount holds), and the result says why.
    void aBundleHoldingAMountStaysWhole_data()
    {
        addRemovalModeRows();
    }
    void aBundleHoldingAMountStaysWhole()
    {
        QFETCH(bool, toTrash);
        // Mounting a tmpfs needs the private mount namespace entered in initTestCase.
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        FixtureHome &home = fixture().home;
        // The real Trash, rooted at the fixture home's .local/share, so the mount check happens in
        // the actual removal.
        fixture().removalService = std::make_shared<FreedesktopTrash>(home.homePath(QStringLiteral(".local/share")));
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        s.setAlwaysUseTrash(toTrash);
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        const QString mountPoint = home.makeFolder(kiwi.bundle + QStringLiteral("/Contents/Resources/Shared"));
        // Mounted inside the bundle after the scan, so the scanned bundle part now holds another
        // file system.
        TmpfsMount mount(mountPoint);
        QVERIFY(mount.isMounted());
        const QString precious = home.writeText(mountPoint + QStringLiteral("/precious"), "keep");
        QList<AppPart> others = app->parts;
        // Everything except the bundle is unchecked, so the mount is the only reason anything
        // could stay.
        others.removeIf([&](const AppPart &part) { return part.url == kiwi.bundle; });
        uncheck(s, others);

        QVERIFY(uninstalled(s, *app));
        QCOMPARE(fileText(precious), QByteArray("keep"));
        // The bundle is left whole, not partly emptied, so its executables folder remains.
        QVERIFY(isDirectory(kiwi.bundle + QStringLiteral("/Contents/MacOS")));
        QCOMPARE(s.uninstallResult(),
                 UninstallResult::failed(QStringLiteral("Couldn’t ")
                                         + (toTrash ? QStringLiteral("move Kiwi to the Trash") : QStringLiteral("delete Kiwi"))
                                         + QStringLiteral(". “Kiwi.app” couldn’t be ")
                                         + (toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"))
                                         + QStringLiteral(". A file system is mounted inside it, so it was left alone.")));
    }

    // A part whose folder is a link into an ignored folder lies in that
    // folder: the uninstall leaves it, in either mode, and takes the rest.
    void aPartReachedThroughALinkIntoAnIgnoredFolderStays_data()
    {
        addRemovalModeRows();
    }
    void aPartReachedThroughALinkIntoAnIgnoredFolderStays()
    {
        QFETCH(bool, toTrash);
        FixtureHome &home = fixture().home;
        // Application Support is replaced by a link into Projects before installApp runs. Kiwi's
        // support data is therefore written through the link into the folder that will be ignored.
        const QString support = home.homePath(QStringLiteral("Library/Application Support"));
        const QString projects = home.makeFolder(home.homePath(QStringLiteral("Projects")));
        QDir(support).removeRecursively();
        home.makeSymlink(support, home.makeFolder(projects + QStringLiteral("/support")));
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        s.setAlwaysUseTrash(toTrash);
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        // The folder is ignored only after the scan, so the listed app still holds the part. The
        // removal must check again when it runs.
        s.setIgnoredFolders({projects});

        QVERIFY(uninstalled(s, *app));
        QVERIFY(exists(projects + QStringLiteral("/support/Kiwi/data")));
        QVERIFY(!exists(kiwi.bundle));
        // The other parts, the bundle among them, are gone, but one part stayed, so the result is
        // a failure.
        QCOMPARE(s.uninstallResult()->kind, UninstallResult::Kind::failed);
    }

    // The same with the entry picked through another path of the home (a
    // bind mount of it, as an fstab line makes): the ignored folder is known
    // by its device and inode, off the list and at the removal, which is
    // handed the part all the same.
    void aPartInAnIgnoredFolderReachedByAnotherPathStays_data()
    {
        addRemovalModeRows();
    }
    void aPartInAnIgnoredFolderReachedByAnotherPathStays()
    {
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome &home = fixture().home;
        const QString support = home.homePath(QStringLiteral("Library/Application Support"));
        const QString projects = home.makeFolder(home.homePath(QStringLiteral("Projects")));
        QDir(support).removeRecursively();
        home.makeSymlink(support, home.makeFolder(projects + QStringLiteral("/support")));
        const QString alias = home.makeFolder(home.rootPath(QStringLiteral("data/home/ann")));
        // A bind mount of the home at another path. The ignored folder is then given through this
        // path, which shares no prefix with the listed part's path.
        QVERIFY(::mount(QFile::encodeName(home.homePath(QString())).constData(), QFile::encodeName(alias).constData(),
                        nullptr, MS_BIND, nullptr)
                == 0);
        // MNT_DETACH unmounts lazily, so the bind goes away even if something still uses it when
        // the test ends.
        const auto unbind = qScopeGuard([&] { ::umount2(QFile::encodeName(alias).constData(), MNT_DETACH); });
        const AppOnDisk kiwi = installApp(home, applications(), QStringLiteral("Kiwi"));
        AppState &s = state();
        s.setAlwaysUseTrash(toTrash);
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        s.setIgnoredFolders({alias + QStringLiteral("/Projects")});
        // Listed as scanned before the list changed: the removal holds it.
        QTRY_VERIFY(listed(s, kiwi.bundle) && listed(s, kiwi.bundle)->parts.size() < app->parts.size());

        QVERIFY(uninstalled(s, *app));
        QVERIFY(exists(projects + QStringLiteral("/support/Kiwi/data")));
        QVERIFY(!exists(kiwi.bundle));
        QCOMPARE(s.uninstallResult()->kind, UninstallResult::Kind::failed);
    }

    // An uninstall with nothing checked does nothing and keeps the earlier result. A request made
    // while another runs is ignored.
    void overlappingAndEmptyRequestsDoNothing()
    {
        const AppOnDisk kiwi = installApp(fixture().home, applications(), QStringLiteral("Kiwi"));
        const AppOnDisk fig = installApp(fixture().home, applications(), QStringLiteral("Fig"));
        AppState &s = state();
        const auto kiwiApp = scanned(s, kiwi.bundle);
        const auto figApp = listed(s, fig.bundle);
        QVERIFY(kiwiApp && figApp);

        const UninstallResult earlier = UninstallResult::failed(QStringLiteral("earlier"));
        s.setUninstallResult(earlier);
        uncheck(s, figApp->parts);
        s.uninstallSelectedApp(*figApp);
        QVERIFY(!s.isUninstalling());
        QCOMPARE(s.uninstallResult(), std::optional(earlier));
        // All parts are checked again, so the Kiwi uninstall below removes every part.
        s.setExcludedAppParts({});

        s.uninstallSelectedApp(*kiwiApp);
        QVERIFY(s.isUninstalling());
        // Made while Kiwi's removal is running. Fig's bundle and listing must come through
        // untouched.
        s.uninstallSelectedApp(*figApp);
        QTRY_VERIFY(!s.isUninstalling());
        QCOMPARE(removalCalls(), QList<QStringList>{pathsOf(kiwiApp->parts)});
        QVERIFY(exists(fig.bundle));
        QCOMPARE(listed(s, fig.bundle), figApp);
    }

    // A leftover whose name ends in ".app" is not the application: only
    // the application's own path makes a removal whole.
    void theBundleIsTheApplicationsOwnPath()
    {
        FixtureHome &home = fixture().home;
        const QString bundle = home.makeApp(applications(), QStringLiteral("Kiwi"), QStringLiteral("com.example.kiwi"));
        // A cache folder whose name ends in ".app", holding one file.
        const QString helper = home.writeFile(home.homePath(QStringLiteral("Library/Caches/Kiwi Helper.app/bin")), 4'000);
        InstalledApp app;
        app.url = bundle;
        app.bundleID = QStringLiteral("com.example.kiwi");
        app.name = QStringLiteral("Kiwi");
        const QString helperFolder = home.homePath(QStringLiteral("Library/Caches/Kiwi Helper.app"));
        // Its allocated size, not the 4,000 given in the part, is the expected figure.
        const double helperMB = double(FixtureHome::allocated(helper)) / 1e6;  // what its removal frees
        // Built by hand instead of scanned: the bundle, then the helper folder as a Caches
        // leftover, each with its identity on disk.
        app.parts = {{QStringLiteral("Application"), bundle, 20'000, false, identityAt(bundle)},
                     {QStringLiteral("Caches"), helperFolder, 4'000, false, identityAt(helperFolder)}};
        auto quitter = std::make_shared<FakeApplicationQuitter>(FakeApplicationQuitter::never);
        fixture().quitter = quitter;
        fixture().running->setApplications(
            QList{RunningApplication{5, bundle, QStringLiteral("com.example.kiwi")}});
        AppState &s = state();
        s.setApps({app});
        // With the bundle unchecked, only the cache remains. A running Kiwi is not asked to quit
        // because the removal is not whole.
        uncheck(s, {app.parts.first()});
        QVERIFY(s.property("selectedApp").toMap().value(QStringLiteral("removesWholeApp")) == false);
        QVERIFY(uninstalled(s, app));
        QVERIFY(quitter->requests().isEmpty());
        QVERIFY(!exists(helper));
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), helperMB, false));
        QVERIFY(s.history().first().summary.startsWith(QStringLiteral("Kiwi leftovers · ")));
        // The bundle stays listed as the application's only part.
        QCOMPARE(listed(s, bundle)->parts.size(), 1);
    }

    // People move ~/Applications to another disk and link it back: an
    // application there is listed and removed as fully as any other, each
    // part through the path it was listed under.
    void applicationsFolderThatIsALink_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("real folder") << false;
        QTest::newRow("linked folder") << true;
    }

    void applicationsFolderThatIsALink()
    {
        QFETCH(bool, linked);
        FixtureHome &home = fixture().home;
        const QString own = home.homePath(QStringLiteral("Applications"));
        const QString moved = home.rootPath(QStringLiteral("Volumes/Second/Apps"));
        if (linked) {
            // In the linked row, ~/Applications becomes a link to Volumes/Second/Apps. The app is
            // still installed and scanned through the link.
            QVERIFY(QDir(own).removeRecursively());
            home.makeFolder(moved);
            home.makeSymlink(own, moved);
        }
        const AppOnDisk kiwi = installApp(home, own, QStringLiteral("Kiwi"));
        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        QVERIFY(uninstalled(s, *app));
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(app->parts), true));
        QCOMPARE(removalCalls(), QList<QStringList>{pathsOf(app->parts)});
        // Keys are compared after sorting the expected paths, so the check does not depend on the
        // order of the removal call.
        QCOMPARE(s.history().first().trashed.keys(), [&] {
            QStringList keys = pathsOf(app->parts);
            keys.sort();
            return keys;
        }());
        for (const AppPart &part : app->parts)
            QVERIFY(!exists(part.url));
        // The link itself survives the removal. Only what was reached through it is gone.
        QVERIFY(linked ? isSymlink(own) : isDirectory(own));
        // Also checked through the link's target, so the bundle did not survive under its real
        // path.
        QVERIFY(!exists(moved + QStringLiteral("/Kiwi.app")));
    }

    // With the real Trash: the bundle, reached through ~/Applications linked
    // onto another file system, goes to that file system's own Trash, the
    // leftovers in the home to the home's, and both come back from there.
    void partsGoToTheTrashOfTheirFileSystem()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        FixtureHome &home = fixture().home;
        const QString own = home.homePath(QStringLiteral("Applications"));
        const QString volume = home.makeFolder(home.rootPath(QStringLiteral("Volumes/Second")));
        // A tmpfs makes Volumes/Second a separate file system from the home, so the bundle needs a
        // Trash of its own there.
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        QVERIFY(QDir(own).removeRecursively());
        home.makeSymlink(own, home.makeFolder(volume + QStringLiteral("/Apps")));
        const AppOnDisk kiwi = installApp(home, own, QStringLiteral("Kiwi"));
        const auto trash = std::make_shared<FreedesktopTrash>(home.homePath(QStringLiteral(".local/share")));
        fixture().removalService = trash;

        AppState &s = state();
        const auto app = scanned(s, kiwi.bundle);
        QVERIFY(app);
        QVERIFY(uninstalled(s, *app));
        QCOMPARE(s.uninstallResult(), UninstallResult::removed(QStringLiteral("Kiwi"), megabytes(app->parts), true));

        const auto trashed = s.history().first().trashed;
        QCOMPARE(trashed.size(), app->parts.size());
        // The volume's Trash is the .Trash-<uid> folder at its top, where the freedesktop Trash
        // keeps files for that user.
        const QString volumeTrash = volume + QStringLiteral("/.Trash-%1/files/").arg(::getuid());
        const QString homeTrash = trash->homeTrash() + QStringLiteral("/files/");
        QCOMPARE(trashed.value(kiwi.bundle), volumeTrash + QStringLiteral("Kiwi.app"));
        for (const AppPart &part : app->parts) {
            const QString where = trashed.value(part.url);
            QVERIFY2(!exists(part.url), qPrintable(part.url));
            QVERIFY2(exists(where), qPrintable(where));
            QVERIFY2(where.startsWith(part.url == kiwi.bundle ? volumeTrash : homeTrash), qPrintable(where));
        }

        // The spy is attached before putBack starts, so a quick putBackFinished is not missed.
        QSignalSpy putBack(&s, &AppState::putBackFinished);
        s.putBack(s.history().first());
        QVERIFY(putBack.wait(10'000));
        for (const AppPart &part : app->parts)
            QVERIFY2(exists(part.url), qPrintable(part.url));
        // The bundle returns to its real folder on the second file system, through the link.
        QVERIFY(isDirectory(volume + QStringLiteral("/Apps/Kiwi.app/Contents")));
        // The launch agent comes back from the home's Trash.
        QVERIFY(exists(kiwi.agent));
    }
};

// Runs the suite with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestUninstall)
#include "tst_uninstall.moc"
