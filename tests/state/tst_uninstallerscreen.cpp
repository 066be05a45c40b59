// The uninstaller screen's state: its words, the running look that is made
// off the main thread, and the button that removes at once or asks first.
#include "platform/ApplicationQuitter.h"
#include "platform/RemovalTarget.h"
#include "state/UninstallerTexts.h"
#include "statesupport/Gate.h"
#include "statesupport/StateFixture.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// An application of the fixture home with a bundle and one cache folder,
// both real, so that a removal has something to move.
InstalledApp appOnDisk(FixtureHome &home, const QString &name)
{
    // The app's parts are the bundle and the cache folder. Each part gets its size from
    // FixtureHome::allocated and an identity read at its path, so a removal can move both.
    InstalledApp app;
    app.url = home.makeApp(home.rootPath(QStringLiteral("Applications")), name, QStringLiteral("org.test.") + name);
    app.name = name;
    app.version = QStringLiteral("1.0");
    // A 5000-byte file is written inside the cache folder. The folder, not the file, becomes the
    // Caches part, which is why QFileInfo::path() is used below.
    const QString cache = home.writeFile(home.homePath(QStringLiteral("Library/Caches/org.test.") + name + QStringLiteral("/c")), 5000);
    app.parts = {{QStringLiteral("Application"), app.url, FixtureHome::allocated(app.url), false, identityAt(app.url)},
                 {QStringLiteral("Caches"), QFileInfo(cache).path(), FixtureHome::allocated(cache), false, identityAt(QFileInfo(cache).path())}};
    return app;
}

// Every entry carries the number 4242. An entry stands for one app through its bundle path and the
// same org.test. identifier that appOnDisk gave the bundle.
RunningApplication runningOf(const InstalledApp &app)
{
    return {4242, app.url, QStringLiteral("org.test.") + app.name};
}

} // namespace

// Each private slot is a test. gridMessage and buttonRemovesOrAsks take their rows from the
// matching _data slots, which run first.
class TestUninstallerScreen : public QObject
{
    Q_OBJECT

private slots:
    void gridMessage_data();
    void gridMessage();
    void notesAndQuestion();
    void runningLookFollowsTheChoice();
    void aLateLookNeverOverwritesANewerChoice();
    void buttonRemovesOrAsks_data();
    void buttonRemovesOrAsks();
    void gridMessageFollowsTheList();
};

// In these rows any visible tile means no message, even during a scan. With no visible tile,
// scanning wins, and otherwise hasApps picks the search text over the empty-install text.
void TestUninstallerScreen::gridMessage_data()
{
    QTest::addColumn<bool>("scanning");
    QTest::addColumn<bool>("hasApps");
    QTest::addColumn<bool>("anyVisible");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tiles showing") << false << true << true << QString();
    QTest::newRow("tiles showing during a rescan") << true << true << true << QString();
    QTest::newRow("first scan") << true << false << false << QStringLiteral("Finding your apps…");
    QTest::newRow("rescan with nothing matching") << true << true << false << QStringLiteral("Finding your apps…");
    QTest::newRow("nothing installed") << false << false << false << QStringLiteral("No apps to remove in Applications.");
    QTest::newRow("search matches none") << false << true << false << QStringLiteral("No apps match that search.");
}

void TestUninstallerScreen::gridMessage()
{
    QFETCH(bool, scanning);
    QFETCH(bool, hasApps);
    QFETCH(bool, anyVisible);
    QFETCH(QString, expected);
    // appGridMessage is a free function of three flags, so this test needs no fixture.
    QCOMPARE(appGridMessage(scanning, hasApps, anyVisible), expected);
}

void TestUninstallerScreen::notesAndQuestion()
{
    // The panel note follows the scanning flag. The removal note follows alwaysUseTrash, which
    // starts true here.
    StateFixture fx;
    AppState &state = fx.state();
    QCOMPARE(state.appPanelNote(), QStringLiteral("Select an app to see what it keeps on your Mac."));
    state.setIsScanningApps(true);
    QCOMPARE(state.appPanelNote(), QStringLiteral("Measuring apps…"));
    QCOMPARE(state.appRemovalNote(), QStringLiteral("Everything goes to the Trash first."));
    // Turning the Trash off emits exactly one change, and the removal note is read again after it.
    QSignalSpy noteChanged(&state, &AppState::alwaysUseTrashChanged);
    state.setAlwaysUseTrash(false);
    QCOMPARE(noteChanged.size(), 1);
    QCOMPARE(state.appRemovalNote(), QStringLiteral("Everything is deleted right away."));
    QCOMPARE(quitQuestionTitle(QStringLiteral("Kiwi")), QStringLiteral("Quit Kiwi and uninstall it?"));
    QCOMPARE(quitQuestionMessage(QStringLiteral("Kiwi")), QStringLiteral("Kiwi is open. Unsaved changes in it may be lost."));
}

void TestUninstallerScreen::runningLookFollowsTheChoice()
{
    StateFixture fx;
    AppState &state = fx.state();
    const InstalledApp kiwi = appOnDisk(fx.home, QStringLiteral("Kiwi"));
    const InstalledApp plum = appOnDisk(fx.home, QStringLiteral("Plum"));
    // Only Kiwi is reported as running before any app is listed.
    fx.running->setApplications({runningOf(kiwi)});
    state.setApps({kiwi, plum});
    // Sorting by name puts Kiwi first, so the app shown by default is Kiwi, which runs.
    state.setAppSort(AppSort::name);
    // Nothing chosen: the first tile's application is shown and looked at.
    QTRY_VERIFY(state.selectedAppRunning());
    // The choice clears the answer at once. The wait that follows shows that Plum's own look also
    // answers false.
    state.chooseApp(plum.url);
    QVERIFY(!state.selectedAppRunning());
    QTest::qWait(30);
    QVERIFY(!state.selectedAppRunning());
    // Plum starts while it is shown: only a new look tells.
    fx.running->setApplications({runningOf(kiwi), runningOf(plum)});
    QVERIFY(!state.selectedAppRunning());
    state.refreshSelectedAppRunning();
    QTRY_VERIFY(state.selectedAppRunning());
    // Unticking a part is no new choice: no look, the answer stays.
    fx.running->setApplications({});
    state.setAppPartChecked(plum.parts.last().url, false);
    QTest::qWait(30);
    QVERIFY(state.selectedAppRunning());
}

void TestUninstallerScreen::aLateLookNeverOverwritesANewerChoice()
{
    StateFixture fx;
    // The first look (Kiwi's, which runs) is held until the second (Plum's,
    // which doesn't) has answered, so the stale answer arrives last.
    class HeldFirstLook final : public RunningApplications
    {
    public:
        // Written on the main thread before the first look, then read by the looks.
        QList<RunningApplication> apps;
        // applications() is const, hence mutable. The stop token never asks to stop, so only
        // open() lets the first look return.
        mutable Gate firstLook;
        // calls counts entries and answered counts returns. They are atomic because the looks run
        // off the main thread.
        mutable std::atomic<int> calls{0};
        mutable std::atomic<int> answered{0};
        QList<RunningApplication> applications() const override
        {
            // The post-increment means only the very first call waits at the gate.
            if (calls++ == 0)
                firstLook.wait(std::stop_token());
            ++answered;
            return apps;
        }
    };
    auto held = std::make_shared<HeldFirstLook>();
    // The held service is set before fx.state() is first called.
    fx.runningService = held;
    AppState &state = fx.state();
    const InstalledApp kiwi = appOnDisk(fx.home, QStringLiteral("Kiwi"));
    const InstalledApp plum = appOnDisk(fx.home, QStringLiteral("Plum"));
    held->apps = {runningOf(kiwi)};
    state.setApps({kiwi});
    // Kiwi's look has started and is blocked before the list and the choice change.
    QTRY_COMPARE(held->calls.load(), 1);
    state.setApps({kiwi, plum});
    state.chooseApp(plum.url);
    // One answer while Kiwi's look is still held means Plum's look returned first, with false.
    QTRY_COMPARE(held->answered.load(), 1);
    // The spy starts only after Plum's answer, so it can count only what the stale answer causes.
    QSignalSpy changed(&state, &AppState::selectedAppRunningChanged);
    held->firstLook.open();
    QTRY_COMPARE(held->answered.load(), 2);
    // Time for the stale answer's continuation to reach the main thread.
    QTest::qWait(50);
    // Kiwi's late true is dropped: the answer stays false and no change is signalled.
    QVERIFY(!state.selectedAppRunning());
    QCOMPARE(changed.size(), 0);
}

// Only the rows where the bundle is ticked and the app runs ask. With lookedBefore false, the
// answer is still false when the button is clicked.
void TestUninstallerScreen::buttonRemovesOrAsks_data()
{
    QTest::addColumn<bool>("bundleTicked");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("lookedBefore");
    QTest::addColumn<bool>("asks");
    QTest::newRow("leftovers of a running app") << false << true << true << false;
    QTest::newRow("whole app, not running") << true << false << true << false;
    QTest::newRow("whole app, known to run") << true << true << true << true;
    // Started after the last look: the click looks again before removing.
    QTest::newRow("whole app, started since the look") << true << true << false << true;
}

void TestUninstallerScreen::buttonRemovesOrAsks()
{
    QFETCH(bool, bundleTicked);
    QFETCH(bool, running);
    QFETCH(bool, lookedBefore);
    QFETCH(bool, asks);
    StateFixture fx;
    auto quitter = std::make_shared<FakeApplicationQuitter>();
    fx.quitter = quitter;
    AppState &state = fx.state();
    const InstalledApp kiwi = appOnDisk(fx.home, QStringLiteral("Kiwi"));
    // When lookedBefore is set, Kiwi runs before it is listed, so the first look sees it.
    if (running && lookedBefore)
        fx.running->setApplications({runningOf(kiwi)});
    state.setApps({kiwi});
    // The short wait lets the first look settle before the running list changes.
    QTRY_COMPARE(state.selectedAppRunning(), running && lookedBefore);
    QTest::qWait(20);
    // In the "started since" row, Kiwi appears only here, after the look has answered false.
    if (running)
        fx.running->setApplications({runningOf(kiwi)});
    // With the bundle unticked, only the cache part is left to remove.
    if (!bundleTicked)
        state.setAppPartChecked(kiwi.url, false);

    QSignalSpy asked(&state, &AppState::quitConfirmationNeeded);
    state.uninstallOrAskToQuit(kiwi.url);
    if (asks) {
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), kiwi.url);
        // Asking also leaves the running answer true, including in the row whose earlier look said
        // false.
        QVERIFY(state.selectedAppRunning());
        // Asking removes nothing and quits nothing.
        QTest::qWait(30);
        QVERIFY(!state.isUninstalling());
        QVERIFY(QFileInfo::exists(kiwi.url));
        QVERIFY(quitter->requests().isEmpty());
        QVERIFY(!state.uninstallResult());
        return;
    }
    // Without asking, the removal runs to the end and leaves a result.
    QTRY_VERIFY(state.uninstallResult().has_value());
    QTRY_VERIFY(!state.isUninstalling());
    QCOMPARE(asked.size(), 0);
    QCOMPARE(state.uninstallResult()->kind, UninstallResult::Kind::removed);
    QCOMPARE(state.uninstallResult()->wholeApp, bundleTicked);
    // The bundle is gone only when it was ticked. The cache part goes in both cases.
    QCOMPARE(QFileInfo::exists(kiwi.url), !bundleTicked);
    // Leftovers never quit the application.
    QCOMPARE(quitter->requests().isEmpty(), !bundleTicked || !running);
}

void TestUninstallerScreen::gridMessageFollowsTheList()
{
    StateFixture fx;
    AppState &state = fx.state();
    // appGridChanged fires both on setApps and on a change of query.
    QSignalSpy changed(&state, &AppState::appGridChanged);
    const InstalledApp kiwi = appOnDisk(fx.home, QStringLiteral("Kiwi"));
    state.setApps({kiwi});
    QVERIFY(!changed.isEmpty());
    QCOMPARE(state.appGridMessage(), QString());
    changed.clear();
    state.setAppQuery(QStringLiteral("zz"));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(state.appGridMessage(), QStringLiteral("No apps match that search."));
    // A query of spaces counts as no search, so Kiwi's tile shows again and there is no message.
    state.setAppQuery(QStringLiteral("  "));
    QCOMPARE(state.appGridMessage(), QString());
    // An empty list with no scan running gives the nothing-installed text.
    state.setApps({});
    QCOMPARE(state.appGridMessage(), QStringLiteral("No apps to remove in Applications."));
}

QTEST_GUILESS_MAIN(TestUninstallerScreen)
#include "tst_uninstallerscreen.moc"
