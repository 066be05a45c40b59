// The tray icon: there exactly while the option is on and a tray exists,
// what it shows, where its panel goes, and whether closing the last window
// quits.

#include "ShellFixture.h"
#include "app/MenuBarExtra.h"
#include "model/Formatters.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

class TestMenuBarExtra : public QObject
{
    Q_OBJECT
private slots:
    void withoutATrayTheOptionDoesNothing()
    {
        ShellFixture shell;
        QVERIFY(shell.appState().showInMenuBar());
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return false; });
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        shell.appState().setShowInMenuBar(false);
        shell.appState().setShowInMenuBar(true);
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }

    void withATrayTheIconFollowsTheOption()
    {
        ShellFixture shell;
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return true; });
        QSignalSpy changed(&extra, &MenuBarExtra::presentChanged);
        QVERIFY(extra.isPresent());
        QVERIFY(extra.trayIcon()->isVisible());
        QVERIFY(!extra.trayIcon()->icon().isNull());
        // Closing the last window leaves Tidwick in the tray.
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());

        shell.appState().setShowInMenuBar(false);
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(shell.state.savedSettings().value(QStringLiteral("showInMenuBar")), QVariant(false));
        shell.appState().setShowInMenuBar(true);
        QVERIFY(extra.isPresent());
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(changed.count(), 2);
    }

    void anOptionOffAtStartShowsNoIcon()
    {
        ShellFixture shell(QUrl(), [](StateFixture &state) {
            state.writeSettings({{QStringLiteral("showInMenuBar"), false}});
        });
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return true; });
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }

    void theTooltipTellsTheFreeSpace()
    {
        ShellFixture shell;
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return true; });
        DiskUsage disk = shell.appState().disk();
        disk.freeBytes = 245'349'000'000;
        shell.appState().setDisk(disk);
        QCOMPARE(extra.label(), gigabytesText(245.349));
        QVERIFY(extra.trayIcon()->toolTip().contains(extra.label()));
        disk.freeBytes = 12'000'000;
        shell.appState().setDisk(disk);
        QCOMPARE(extra.label(), gigabytesText(0.012));
        QVERIFY(extra.trayIcon()->toolTip().contains(extra.label()));
    }

    void aClickOpensAndClosesThePanel()
    {
        ShellFixture shell;
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return true; });
        extra.togglePanel();
        QQuickWindow *panel = shell.windows->window(QStringLiteral("panel"));
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->width(), 290);
        QVERIFY(panel->flags() & Qt::FramelessWindowHint);
        extra.togglePanel();
        QVERIFY(!shell.windows->window(QStringLiteral("panel")));
        // The click whose press took the focus from the panel, closing it,
        // does not open it again.
        extra.togglePanel();
        QVERIFY(!shell.windows->window(QStringLiteral("panel")));

        // Taking the icon away puts the panel away with it.
        QTest::qWait(400);
        extra.togglePanel();
        QVERIFY(shell.windows->window(QStringLiteral("panel")));
        shell.appState().setShowInMenuBar(false);
        QVERIFY(!shell.windows->window(QStringLiteral("panel")));
    }

    void thePanelGoesNextToTheIcon_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("position");
        const QPoint nowhere(0, 0);
        // The screen's free area is (0, 30) to (1919, 1079); the panel 290 x 400.
        QTest::newRow("under an icon at the top") << QRect(1500, 4, 22, 22) << nowhere << QPoint(1365, 30);
        QTest::newRow("above an icon at the bottom") << QRect(1500, 1050, 22, 22) << nowhere << QPoint(1365, 646);
        QTest::newRow("kept inside on the right") << QRect(1900, 4, 22, 22) << nowhere << QPoint(1630, 30);
        QTest::newRow("kept inside on the left") << QRect(0, 1050, 22, 22) << nowhere << QPoint(0, 646);
        QTest::newRow("at the pointer when the tray does not say")
            << QRect() << QPoint(800, 10) << QPoint(655, 30);
        QTest::newRow("above the pointer low on the screen") << QRect() << QPoint(800, 1070) << QPoint(655, 666);
    }

    void thePanelGoesNextToTheIcon()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, position);
        QCOMPARE(panelPosition(icon, pointer, QSize(290, 400), QRect(0, 30, 1920, 1050)), position);
    }
};

QTEST_MAIN(TestMenuBarExtra)
#include "tst_menubarextra.moc"
