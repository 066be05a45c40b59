// The tray icon: there exactly while the option is on and a tray exists,
// what it shows, where its panel goes, and whether closing the last window
// quits.

#include "ShellFixture.h"
#include "app/MenuBarExtra.h"
#include "app/PanelDismissal.h"
#include "app/TrayWatch.h"
#include "model/Formatters.h"
#include "support/PrivateBus.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#ifdef TIDWICK_HAS_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// A panel's status-notifier watcher as it shows on the session bus: its
// name, whether a host has registered, and the host's signal.
class FakeTrayWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hosted)
public:
    explicit FakeTrayWatcher(PrivateBus &bus) : m_connection(bus.connect(QStringLiteral("tray")))
    {
        m_connection.registerObject(path(), this,
                                    QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                                        | QDBusConnection::ExportAllSignals);
    }

    bool hosted() const { return m_hosted; }

    // The panel starts: its watcher takes the name, with or without a host.
    bool start(bool hosted)
    {
        m_hosted = hosted;
        return m_connection.registerService(TrayWatch::watcherService());
    }
    // A host registers with a watcher already there.
    void hostArrives()
    {
        m_hosted = true;
        m_connection.send(QDBusMessage::createSignal(path(), QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                     QStringLiteral("StatusNotifierHostRegistered")));
    }
    bool stop() { return m_connection.unregisterService(TrayWatch::watcherService()); }

public slots:
    void RegisterStatusNotifierItem(const QString &) {}

private:
    static QString path() { return QStringLiteral("/StatusNotifierWatcher"); }

    QDBusConnection m_connection;
    bool m_hosted = false;
};

// Every question the watch put on `bus` before now has had its answer.
void letTheBusAnswer(PrivateBus &bus)
{
    // The bus answers in order; a call of our own comes back after them.
    bus.connect(QStringLiteral("tidwick")).interface()->isServiceRegistered(TrayWatch::watcherService());
    QCoreApplication::processEvents();
}

#ifdef TIDWICK_HAS_XCB
// The names of the window states the X server holds for `window`.
QStringList x11States(QWindow &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom("_NET_WM_STATE"),
                         XCB_ATOM_ATOM, 0, 64),
        nullptr);
    QStringList names;
    const auto *atoms = reply ? static_cast<const xcb_atom_t *>(xcb_get_property_value(reply)) : nullptr;
    for (int i = 0; reply && i < xcb_get_property_value_length(reply) / 4; ++i) {
        xcb_get_atom_name_reply_t *name =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atoms[i]), nullptr);
        if (name)
            names.append(QString::fromLatin1(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)));
        std::free(name);
    }
    std::free(reply);
    return names;
}
#endif

} // namespace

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

    // The order of a login or a panel restart: the tray starts after
    // Tidwick, goes and comes back. The icon follows it, and closing the
    // window quits exactly while there is none.
    void theIconFollowsATrayThatComesLate()
    {
        PrivateBus bus;
        QVERIFY(bus.isValid());
        ShellFixture shell;
        FakeTrayWatcher watcher(bus);
        TrayWatch tray(bus.connect(QStringLiteral("tidwick")));
        MenuBarExtra extra(shell.appState(), *shell.windows, tray);
        QSignalSpy changed(&extra, &MenuBarExtra::presentChanged);
        letTheBusAnswer(bus);
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());

        // A watcher without a host shows no icon yet.
        QVERIFY(watcher.start(false));
        letTheBusAnswer(bus);
        QVERIFY(!extra.isPresent());
        watcher.hostArrives();
        QTRY_VERIFY_WITH_TIMEOUT(extra.isPresent(), 10000);
        QVERIFY(extra.trayIcon()->isVisible());
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());

        QVERIFY(watcher.stop());
        QTRY_VERIFY_WITH_TIMEOUT(!extra.isPresent(), 10000);
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());

        QVERIFY(watcher.start(true));
        QTRY_VERIFY_WITH_TIMEOUT(extra.isPresent(), 10000);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(changed.count(), 3);

        // The option still rules while the tray is there.
        shell.appState().setShowInMenuBar(false);
        QVERIFY(!extra.isPresent());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }

    // A tray off the bus (X11's) counts from the start.
    void aTrayOffTheBusCounts()
    {
        PrivateBus bus;
        QVERIFY(bus.isValid());
        ShellFixture shell;
        TrayWatch tray(bus.connect(QStringLiteral("tidwick")), [] { return true; });
        MenuBarExtra extra(shell.appState(), *shell.windows, tray);
        QTRY_VERIFY_WITH_TIMEOUT(extra.isPresent(), 10000);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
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
    // A quick sweep changes the card's height: above a tray at the foot of
    // the screen the panel's foot, next to the tray, stays where it was
    // rather than float off it.
    void thePanelKeepsItsEdgeByTheTray()
    {
        ShellFixture shell;
        shell.readyForQuickSweep();
        AppState &state = shell.appState();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The tray does not say where its icon is: the click was at the pointer.
        QCursor::setPos(available.center().x(), available.bottom() - 5);
        const QPoint pointer = QCursor::pos();
        MenuBarExtra extra(state, *shell.windows, [] { return true; });
        extra.togglePanel();
        QQuickWindow *panel = shell.windows->window(QStringLiteral("panel"));
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QTRY_COMPARE(panel->position(), panelPosition(QRect(), pointer, panel->size(), available));
        const int foot = panel->y() + panel->height();
        const int before = panel->height();

        QQuickItem *button = findItem(panel->contentItem(), QStringLiteral("mainButton"));
        QVERIFY(button);
        click(panel, button);
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QTRY_VERIFY(panel->height() != before);
        QTRY_COMPARE(panel->y() + panel->height(), foot);
    }

    // The panel is the tray's: no entry of its own in the taskbar or the
    // pager. Only an X server can tell (ctest runs it under xvfb-run).
    void thePanelHasNoTaskbarEntry()
    {
#ifdef TIDWICK_HAS_XCB
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        ShellFixture shell;
        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QStringList states = x11States(*panel);
        QVERIFY2(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(states.join(u' ')));
        QVERIFY2(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")), qPrintable(states.join(u' ')));
        // Qt's own states stay with them.
        QVERIFY2(states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")), qPrintable(states.join(u' ')));
        // The main window keeps its entry.
        QQuickWindow *main = shell.windows->open(QStringLiteral("main"));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(!x11States(*main).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
#else
        QSKIP("built without xcb");
#endif
    }

    // The mark stands out from dark, light and middling panels at every
    // size a panel may ask for.
    void theMarkReadsOnAnyPanel_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::newRow("dark") << QColor(0x20, 0x21, 0x24);
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("light") << QColor(0xf0, 0xf0, 0xf0);
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("grey") << QColor(0x80, 0x80, 0x80);
    }

    void theMarkReadsOnAnyPanel()
    {
        QFETCH(QColor, panel);
        const QIcon icon = trayMarkIcon();
        QList<int> sizes;
        for (const QSize &size : icon.availableSizes())
            sizes.append(size.width());
        QCOMPARE(sizes, QList<int>(std::begin(trayMarkSizes), std::end(trayMarkSizes)));
        QVERIFY(sizes.contains(16) && sizes.contains(64));
        for (const int pixels : sizes) {
            QImage shown(pixels, pixels, QImage::Format_ARGB32);
            shown.fill(panel);
            QPainter painter(&shown);
            painter.drawPixmap(0, 0, icon.pixmap(QSize(pixels, pixels)));
            painter.end();
            int standing = 0;
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x)
                    standing += std::abs(qGray(shown.pixel(x, y)) - qGray(panel.rgb())) >= 100 ? 1 : 0;
            }
            QVERIFY2(standing >= pixels * pixels / 12,
                     qPrintable(QStringLiteral("%1 px: %2 pixels stand out").arg(pixels).arg(standing)));
        }
    }

    // The focus as a window manager moves it: "panel", "other" (another
    // window of ours) or "none" (no window of ours, another application).
    void thePanelStaysThroughItsMappingAndGoesWhenLeft_data()
    {
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<bool>("stays");
        const auto steps = [](const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
        QTest::newRow("mapped through no window") << steps("none panel none panel") << true;
        QTest::newRow("focus elsewhere before it arrives") << steps("other none panel") << true;
        QTest::newRow("never focused yet") << steps("none other none") << true;
        QTest::newRow("another window of ours") << steps("panel other") << false;
        QTest::newRow("another window after a shuffle") << steps("panel none panel other") << false;
        QTest::newRow("another application") << steps("panel none") << false;
    }

    void thePanelStaysThroughItsMappingAndGoesWhenLeft()
    {
        QFETCH(QStringList, focus);
        QFETCH(bool, stays);
        QWindow panel;
        QWindow other;
        panel.show();
        PanelDismissal dismissal(&panel, 50);
        for (const QString &step : focus)
            dismissal.focusWindowChanged(step == QLatin1String("panel") ? &panel
                                         : step == QLatin1String("other") ? &other : nullptr);
        if (stays) {
            QVERIFY(panel.isVisible());
            QVERIFY(!dismissal.closePending());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!panel.isVisible(), 10000);
        }
    }

    // The panel no longer closes itself on losing the focus: it goes when
    // the user turns to the main window, through the tray icon's watch.
    void turningToTheMainWindowPutsThePanelAway()
    {
        ShellFixture shell;
        MenuBarExtra extra(shell.appState(), *shell.windows, [] { return true; });
        extra.togglePanel();
        QPointer<QQuickWindow> panel = shell.windows->window(QStringLiteral("panel"));
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel && panel->isActive(), 10000);
        shell.windows->open(QStringLiteral("main"));
        QTRY_VERIFY_WITH_TIMEOUT(!shell.windows->window(QStringLiteral("panel")), 10000);
    }
};

QTEST_MAIN(TestMenuBarExtra)
#include "tst_menubarextra.moc"
