// The main window's start-up work: the disk measured at each opening, the
// volume figures re-read every period and on activation while the window
// lives, none of it piling up however often the window is reopened.

#include "ShellFixture.h"
#include "app/StartupTask.h"
#include "statesupport/GatedScanners.h"

#include <QGuiApplication>
#include <QTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;
using namespace std::chrono_literals;

namespace {

StartupTask *startupTask(QQuickWindow *window)
{
    return window ? window->findChild<StartupTask *>(QStringLiteral("startupTask")) : nullptr;
}

// A fixture whose periodic refresh stays out of the way unless a test wants it.
void slowRefresh(StateFixture &state)
{
    state.timing.volumeRefresh = 1h;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void theWindowMeasuresTheDiskAndKeepsItFresh()
    {
        ShellFixture shell;
        QVERIFY(!shell.appState().diskTask());
        QQuickWindow *window = shell.openMain(false);
        // Behind the onboarding too.
        QVERIFY(shell.appState().diskTask());
        StartupTask *task = startupTask(window);
        QVERIFY(task);
        QVERIFY(task->isRunning());
        QCOMPARE(task->refreshTimer().intervalAsDuration(), shell.state.timing.volumeRefresh);

        shell.state.volume = StateFixture::volumeReading(500'000'000'000, 42'000'000'000);
        QTRY_COMPARE(shell.appState().disk().freeBytes, 42'000'000'000);
        shell.state.volume = StateFixture::volumeReading(500'000'000'000, 41'000'000'000);
        QTRY_COMPARE(shell.appState().disk().freeBytes, 41'000'000'000);
    }

    void closingTheWindowEndsTheRefreshes()
    {
        ShellFixture shell;
        QPointer<StartupTask> task(startupTask(shell.openMain()));
        QVERIFY(task);
        QTRY_VERIFY(shell.appState().diskTask()->isFinished());
        shell.windows->closeWindow(QStringLiteral("main"));
        QTRY_VERIFY(!task);

        const qint64 before = shell.appState().disk().freeBytes;
        shell.state.volume = StateFixture::volumeReading(500'000'000'000, before - 1'000'000);
        QTest::qWait(int(10 * shell.state.timing.volumeRefresh.count()));
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(shell.appState().disk().freeBytes, before);
    }

    void reopeningStartsOneRefreshAndMeasuresAgain()
    {
        ShellFixture shell;
        QList<QPointer<StartupTask>> tasks;
        QList<TaskHandle> measurements;
        for (int opening = 0; opening < 3; ++opening) {
            QQuickWindow *window = shell.openMain();
            tasks.append(startupTask(window));
            QVERIFY(tasks.last());
            // Opening the open window again starts nothing more.
            QCOMPARE(shell.windows->open(QStringLiteral("main")), window);
            QCOMPARE(window->findChildren<StartupTask *>().size(), 1);
            measurements.append(shell.appState().diskTask());
            shell.windows->closeWindow(QStringLiteral("main"));
            QTRY_VERIFY(!tasks.last());
        }
        // Each opening measured the disk anew.
        QVERIFY(measurements[0] && measurements[0] != measurements[1] && measurements[1] != measurements[2]);
    }

    void theScheduledScanLoopStartsOncePerProcess()
    {
        std::shared_ptr<GatedScanners> scanners;
        ShellFixture shell(QUrl(), [&](StateFixture &state) { scanners = GatedScanners::installIn(state.scanners); });
        QVERIFY(!shell.appState().autoScanTask());
        // Behind the onboarding too; nothing is due before it ends.
        shell.openMain(false);
        const TaskHandle loop = shell.appState().autoScanTask();
        QVERIFY(loop);
        QVERIFY(!loop->isFinished());
        QCOMPARE(shell.appState().scanPhase(), ScanPhase::idle);
        for (int opening = 0; opening < 3; ++opening) {
            shell.windows->closeWindow(QStringLiteral("main"));
            QTRY_VERIFY(!shell.windows->window(QStringLiteral("main")));
            shell.openMain(opening > 0);
            QCOMPARE(shell.appState().autoScanTask(), loop);
        }
        // The loop is alive: now that the onboarding is over, a scan is due.
        QTRY_COMPARE(shell.appState().scanPhase(), ScanPhase::scanning);
        QCOMPARE(scanners->calls(GatedScanners::crumbs), 1);
        scanners->openAll();
        QTRY_VERIFY(shell.appState().scanPhase() != ScanPhase::scanning);
    }

    void becomingActiveReReadsTheVolume()
    {
        ShellFixture shell(QUrl(), slowRefresh);
        shell.openMain();
        QTRY_VERIFY(shell.appState().diskTask()->isFinished());
        shell.state.volume = StateFixture::volumeReading(500'000'000'000, 7'000'000'000);
        QVERIFY(shell.appState().disk().freeBytes != 7'000'000'000);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(shell.appState().disk().freeBytes != 7'000'000'000);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(shell.appState().disk().freeBytes, 7'000'000'000);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
