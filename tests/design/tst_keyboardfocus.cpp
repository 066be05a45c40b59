// The keyboard's rules: when a control shows its focus ring, whether the
// keyboard is in use, and where the keyboard lands once the control holding
// it went away.

#include "design/FocusKeeper.h"
#include "design/KeyboardUse.h"

#include <QTest>
#include <QWindow>

using namespace tidwick;

using Places = QList<QPointF>;

class TestKeyboardFocus : public QObject
{
    Q_OBJECT
private slots:
    void ringShows_data()
    {
        QTest::addColumn<bool>("activeFocus");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("keyboard");
        QTest::addColumn<bool>("shows");
        // The keyboard moved it there.
        QTest::newRow("tab") << true << int(Qt::TabFocusReason) << false << false << true;
        QTest::newRow("shift+tab") << true << int(Qt::BacktabFocusReason) << false << false << true;
        QTest::newRow("shortcut") << true << int(Qt::ShortcutFocusReason) << false << false << true;
        // The pointer did: never, whatever was pressed before.
        QTest::newRow("click") << true << int(Qt::MouseFocusReason) << false << true << false;
        // It came back or was handed on: while the keyboard is in use.
        QTest::newRow("menu closed by a key") << true << int(Qt::PopupFocusReason) << false << true << true;
        QTest::newRow("menu closed by a click") << true << int(Qt::PopupFocusReason) << false << false << false;
        QTest::newRow("enabled again, keys in use") << true << int(Qt::OtherFocusReason) << false << true << true;
        QTest::newRow("enabled again after a click") << true << int(Qt::OtherFocusReason) << false << false << false;
        QTest::newRow("window active again") << true << int(Qt::ActiveWindowFocusReason) << false << true << true;
        QTest::newRow("no focus") << false << int(Qt::TabFocusReason) << false << true << false;
        // Disabled while it held the keyboard: the keyboard waits on it.
        QTest::newRow("waiting, keys in use") << false << int(Qt::TabFocusReason) << true << true << true;
        QTest::newRow("waiting after a click") << false << int(Qt::TabFocusReason) << true << false << false;
    }

    void ringShows()
    {
        QFETCH(bool, activeFocus);
        QFETCH(int, reason);
        QFETCH(bool, waiting);
        QFETCH(bool, keyboard);
        QFETCH(bool, shows);
        QCOMPARE(KeyboardUse::ringShows(activeFocus, reason, waiting, keyboard), shows);
    }

    void landing_data()
    {
        QTest::addColumn<Places>("places");
        QTest::addColumn<QPointF>("lost");
        QTest::addColumn<int>("expected");
        // Rows 40 points apart, two buttons each (at x 0 and 100); a row
        // that left lets the next one move up into its place.
        const Places rows = {{0, 0}, {100, 0}, {0, 40}, {100, 40}, {0, 80}, {100, 80}};
        QTest::newRow("the row now at its place, same column") << rows << QPointF(100, 40) << 3;
        QTest::newRow("the first column") << rows << QPointF(0, 40) << 2;
        QTest::newRow("below the last row: the one before") << rows << QPointF(100, 120) << 5;
        QTest::newRow("a row not yet moved up") << Places{{100, 0}, {100, 80}} << QPointF(100, 40) << 1;
        QTest::newRow("half a point off the line") << Places{{0, 40.4}, {100, 39.6}} << QPointF(100, 40) << 1;
        QTest::newRow("past the line's last button") << Places{{0, 40}, {100, 40}, {0, 80}} << QPointF(150, 40) << 2;
        QTest::newRow("before it: the nearest") << Places{{100, 0}, {0, 0}, {100, 40}} << QPointF(0, 80) << 2;
        QTest::newRow("out of order") << Places{{0, 120}, {0, 80}, {0, 0}} << QPointF(0, 40) << 1;
        QTest::newRow("nothing left") << Places{} << QPointF(0, 40) << -1;
    }

    void landing()
    {
        QFETCH(Places, places);
        QFETCH(QPointF, lost);
        QFETCH(int, expected);
        QCOMPARE(FocusKeeper::landing(places, lost), qsizetype(expected));
    }

    // The control before a list left without one: the nearest before it,
    // whatever the order the controls were found in.
    void lastBefore_data()
    {
        QTest::addColumn<Places>("places");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("the row above") << Places{{0, 0}, {100, 0}, {0, 40}, {0, 120}} << QPointF(0, 80) << 2;
        QTest::newRow("the line's last control above") << Places{{100, 40}, {0, 40}, {0, 0}} << QPointF(0, 80) << 0;
        QTest::newRow("earlier on the same line") << Places{{0, 80}, {200, 80}} << QPointF(100, 80) << 0;
        QTest::newRow("half a point off the line is on it") << Places{{0, 0}, {150, 80.4}} << QPointF(100, 80) << 0;
        QTest::newRow("nothing before it") << Places{{0, 80}, {0, 120}} << QPointF(0, 80) << -1;
        QTest::newRow("nothing at all") << Places{} << QPointF(0, 80) << -1;
    }

    void lastBefore()
    {
        QFETCH(Places, places);
        QFETCH(QPointF, point);
        QFETCH(int, expected);
        QCOMPARE(FocusKeeper::lastBefore(places, point), qsizetype(expected));
    }

    void theKeyboardIsInUseFromAKeyUntilAClick()
    {
        QWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KeyboardUse *use = KeyboardUse::instance();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!use->isActive());
        // A modifier alone, as before a click with it held, is no use of the keyboard.
        QTest::keyClick(&window, Qt::Key_Control);
        QTest::keyClick(&window, Qt::Key_Shift);
        QVERIFY(!use->isActive());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(use->isActive());
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!use->isActive());
        QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(use->isActive());
        // A move of the pointer leaves it in use.
        QTest::mouseMove(&window, QPoint(50, 50));
        QVERIFY(use->isActive());
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
