// The main window over a real AppState: routing by selection, the sidebar,
// the onboarding's place, the menus' commands and the start-up refreshes.

#include "ShellFixture.h"
#include "app/MenuBarKeys.h"
#include "app/NextAction.h"
#include "app/StartupTask.h"
#include "model/Formatters.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/SweepItems.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <functional>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// The screen the detail column shows: the QML type name of the loaded item.
QString shownScreen(QQuickWindow *window)
{
    auto *loader = window->findChild<QQuickItem *>(QStringLiteral("screen"));
    QObject *item = loader ? loader->property("item").value<QObject *>() : nullptr;
    if (!item)
        return {};
    const QString name = QString::fromLatin1(item->metaObject()->className());
    return name.section(QStringLiteral("_QMLTYPE_"), 0, 0);
}

QList<QQuickItem *> sidebarRows(QQuickWindow *window)
{
    QList<QQuickItem *> rows;
    for (QQuickItem *item : allItems(window->contentItem())) {
        if (item->objectName().startsWith(QLatin1String("row")))
            rows.append(item);
    }
    return rows;
}

QString focusedName(QQuickWindow *window)
{
    return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
}

QQuickItem *sidebarRow(QQuickWindow *window, SidebarItem page)
{
    for (QQuickItem *row : sidebarRows(window)) {
        if (row->objectName() == QStringLiteral("row%1").arg(int(page)))
            return row;
    }
    return nullptr;
}

QObject *command(QQuickWindow *window, const QString &name)
{
    // The menus are popups: their actions are children of the menu bar's menus.
    for (QObject *object : window->findChildren<QObject *>(name)) {
        if (object->metaObject()->indexOfProperty("shortcut") >= 0)
            return object;
    }
    return nullptr;
}

// The menu bar's title of the menu called `name`.
QQuickItem *menuTitle(QQuickWindow *window, const QString &name)
{
    auto *menu = window->findChild<QObject *>(name);
    for (QQuickItem *item : allItems(window->contentItem())) {
        if (menu && item->property("menu").value<QObject *>() == menu)
            return item;
    }
    return nullptr;
}

// Moves the pointer onto the middle of a menu title, as a mouse would on its
// way to a click, and waits until the title has it.
void pointAt(QQuickWindow *window, QQuickItem *title)
{
    // From elsewhere first: a move to where the pointer already is moves nothing.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 2));
    QTest::mouseMove(window, title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint());
    QTRY_VERIFY(title->property("hovered").toBool());
}

// The menu that is open, by its object name; empty when none is.
QString openMenu(QQuickWindow *window)
{
    for (const char *name : {"applicationMenu", "sweepMenu"}) {
        QObject *menu = window->findChild<QObject *>(QLatin1String(name));
        if (menu && menu->property("visible").toBool())
            return QLatin1String(name);
    }
    return {};
}

// The command the open menu lights, by its action's object name.
QString litCommand(QQuickWindow *window)
{
    const QString open = openMenu(window);
    QObject *menu = open.isEmpty() ? nullptr : window->findChild<QObject *>(open);
    QQuickItem *item = nullptr;
    if (menu)
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, menu->property("currentIndex").toInt()));
    auto *action = item ? item->property("action").value<QObject *>() : nullptr;
    return action ? action->objectName() : QString();
}

// Alt pressed and released alone, as a keyboard sends it.
void tapAlt(QQuickWindow *window)
{
    QTest::keyPress(window, Qt::Key_Alt);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
}

using KeyStrokes = std::function<void(QQuickWindow *)>;

} // namespace

Q_DECLARE_METATYPE(KeyStrokes)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void theDetailColumnShowsTheSelectedPage_data()
    {
        QTest::addColumn<SidebarItem>("page");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("overview") << SidebarItem::overview << "OverviewView" << "Overview";
        QTest::newRow("sweep") << SidebarItem::sweep << "SweepReviewView" << "Sweep";
        QTest::newRow("developer") << SidebarItem::developer << "DeveloperView" << "Developer";
        QTest::newRow("uninstaller") << SidebarItem::uninstaller << "UninstallerView" << "Uninstaller";
        QTest::newRow("storage") << SidebarItem::storage << "StorageMapView" << "Storage Map";
        QTest::newRow("large") << SidebarItem::large << "LargeFilesView" << "Large & Old Files";
        QTest::newRow("settings") << SidebarItem::settings << "SettingsView" << "Settings";
    }

    void theDetailColumnShowsTheSelectedPage()
    {
        QFETCH(SidebarItem, page);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QVERIFY(window);
        QCOMPARE(shownScreen(window), QStringLiteral("OverviewView"));
        QCOMPARE(window->title(), QStringLiteral("Overview"));

        // Whatever writes the selection, the column, the row and the
        // window's title follow at once.
        shell.appState().setSelection(page);
        QCOMPARE(shownScreen(window), screen);
        QCOMPARE(window->title(), title);
        QQuickItem *row = sidebarRow(window, page);
        QVERIFY(row);
        QVERIFY(row->property("isOn").toBool());
        QCOMPARE(sidebarRows(window).size(), 7);
        for (QQuickItem *other : sidebarRows(window)) {
            if (other != row)
                QVERIFY2(!other->property("isOn").toBool(), qPrintable(other->objectName()));
        }
    }

    void noSelectionReadsAsTheOverview()
    {
        ShellFixture shell;
        shell.appState().setSelection(std::nullopt);
        QQuickWindow *window = shell.openMain();
        QCOMPARE(shownScreen(window), QStringLiteral("OverviewView"));
        QQuickItem *overview = sidebarRow(window, SidebarItem::overview);
        QVERIFY(overview->property("isOn").toBool());

        // Clicking the Overview row turns none into the overview, once.
        QSignalSpy changed(&shell.appState(), &AppState::selectionChanged);
        click(window, overview);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shell.appState().selection(), std::optional(SidebarItem::overview));
        click(window, overview);
        QCOMPARE(changed.count(), 1);
    }

    void aRowSelectsItsPage()
    {
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const SidebarItem page : {SidebarItem::large, SidebarItem::settings, SidebarItem::sweep}) {
            QQuickItem *row = sidebarRow(window, page);
            QVERIFY(row);
            click(window, row);
            QCOMPARE(shell.appState().selection(), std::optional(page));
        }
        QCOMPARE(shownScreen(window), QStringLiteral("SweepReviewView"));
    }

    void theDiskLineFollowsTheDisk()
    {
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        auto *free = window->findChild<QQuickItem *>(QStringLiteral("freeText"));
        auto *track = window->findChild<QQuickItem *>(QStringLiteral("diskTrack"));
        QVERIFY(free && track);
        DiskUsage disk = shell.appState().disk();
        disk.totalBytes = 500'000'000'000;
        disk.freeBytes = 123'456'000'000;
        shell.appState().setDisk(disk);
        QCOMPARE(free->property("text").toString(), gigabytesText(123.456) + QStringLiteral(" free"));
        QCOMPARE(track->property("fraction").toDouble(), (500.0 - 123.456) / 500.0);
        // A disk without a total draws an empty bar.
        disk.totalBytes = 0;
        shell.appState().setDisk(disk);
        QCOMPARE(track->property("fraction").toDouble(), 0.0);
    }

    void theOnboardingFillsTheWindowUntilItIsFinished()
    {
        ShellFixture shell;
        shell.appState().setSelection(SidebarItem::large);
        QQuickWindow *window = shell.openMain(false);
        auto *onboarding = window->findChild<QQuickItem *>(QStringLiteral("onboarding"));
        auto *mainView = window->findChild<QQuickItem *>(QStringLiteral("mainView"));
        QVERIFY(onboarding && mainView);
        QVERIFY(onboarding->isVisible());
        QVERIFY(!mainView->isVisible());
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("screen")));
        QVERIFY(onboarding->width() >= 980 && onboarding->height() >= 640);
        // No page shows yet, whatever the selection says.
        QCOMPARE(window->title(), QStringLiteral("Tidwick"));

        // Finishing it fades the main view in, on the overview.
        shell.appState().finishOnboarding();
        QTRY_VERIFY(!onboarding->isVisible());
        QVERIFY(mainView->isVisible());
        QCOMPARE(mainView->opacity(), 1.0);
        QCOMPARE(shownScreen(window), QStringLiteral("OverviewView"));
        QCOMPARE(window->title(), QStringLiteral("Overview"));
    }

    // The last step left by "Not Now" from the keyboard, in the window the
    // user has: nothing warns of a Tab stop taken from the focused control.
    void notNowByKeysLeavesTheOnboardingQuietly()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot set activeFocusOnTab")));
        ShellFixture shell;
        shell.appState().setOnboardingStep(OnboardingStep::notifications);
        QQuickWindow *window = shell.openMain(false);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *onboarding = window->findChild<QQuickItem *>(QStringLiteral("onboarding"));
        for (int i = 0; i < 6 && window->activeFocusItem()
                                   && window->activeFocusItem()->objectName() != QStringLiteral("secondaryButton");
             ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem()->property("text").toString(), QStringLiteral("Not Now"));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(shell.appState().hasOnboarded());
        QTRY_VERIFY(!onboarding->isVisible());
        QCOMPARE(shownScreen(window), QStringLiteral("OverviewView"));
    }

    // A command that changes the page while the keyboard is in it (on the
    // kind a menu was just closed on): the keyboard goes to the new page's
    // first control, not back to the start of the window; on a page that
    // has none yet (nothing found until the scan's results come), once it
    // has one.
    void aCommandTakesTheKeyboardToTheNewPage_data()
    {
        QTest::addColumn<bool>("foundFirst");
        QTest::newRow("found before") << true;
        QTest::newRow("found after") << false;
    }

    void aCommandTakesTheKeyboardToTheNewPage()
    {
        QFETCH(bool, foundFirst);
        ShellFixture shell;
        FixtureHome &home = shell.state.home;
        const auto find = [&] {
            shell.appState().setCrumbItems(
                {trashItem(QStringLiteral("cache"), {home.writeText(home.homePath("Library/Caches/app/blob"), "cache")})});
        };
        if (foundFirst)
            find();
        shell.appState().setScannedAt(shell.appState().now());
        shell.appState().setSelection(SidebarItem::large);
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(shownScreen(window), QStringLiteral("LargeFilesView"));
        for (int i = 0; i < 12 && focusedName(window) != QStringLiteral("kindPicker"); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusedName(window), QStringLiteral("kindPicker"));
        auto *kindMenu = window->activeFocusItem()->property("menu").value<QObject *>();
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(kindMenu->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!kindMenu->property("visible").toBool());
        QTRY_COMPARE(focusedName(window), QStringLiteral("kindPicker"));

        QTest::keySequence(window, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QTRY_COMPARE(shownScreen(window), QStringLiteral("SweepReviewView"));
        if (!foundFirst) {
            auto *loader = window->findChild<QQuickItem *>(QStringLiteral("screen"));
            auto *view = loader->property("item").value<QQuickItem *>();
            QTRY_VERIFY(view->property("complete").toBool());
            QVERIFY(focusedName(window) != QStringLiteral("segment0"));
            find();
        }
        QTRY_COMPARE(focusedName(window), QStringLiteral("segment0"));
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());
    }

    void theMenusCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("needsOnboarding");
        QTest::newRow("about") << "about" << "About Tidwick" << "" << false;
        QTest::newRow("settings") << "settings" << "Settings…" << "Ctrl+," << true;
        QTest::newRow("scan") << "scanNow" << "Scan Now" << "Ctrl+R" << true;
        QTest::newRow("review") << "reviewAndSweep" << "Review & Sweep" << "Ctrl+Shift+S" << true;
        QTest::newRow("quit") << "quit" << "Quit Tidwick" << "Ctrl+Q" << false;
    }

    void theMenusCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, shortcut);
        QFETCH(bool, needsOnboarding);
        ShellFixture shell;
        QQuickWindow *window = shell.openMain(false);
        QObject *action = command(window, name);
        QVERIFY(action);
        QCOMPARE(action->property("text").toString(), title);
        QCOMPARE(QKeySequence(action->property("shortcut").toString()), QKeySequence(shortcut));
        // Disabled, not hidden, until the onboarding ends.
        QCOMPARE(action->property("enabled").toBool(), !needsOnboarding);
        shell.appState().setHasOnboarded(true);
        QVERIFY(action->property("enabled").toBool());
    }

    void shortcutsDoNothingBeforeTheOnboarding_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<SidebarItem>("page");
        QTest::addColumn<QString>("screen");
        QTest::newRow("Settings…") << QKeySequence(QStringLiteral("Ctrl+,")) << SidebarItem::settings << "SettingsView";
        QTest::newRow("Review & Sweep") << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << SidebarItem::sweep
                                        << "SweepReviewView";
    }

    void shortcutsDoNothingBeforeTheOnboarding()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(SidebarItem, page);
        QFETCH(QString, screen);
        ShellFixture shell;
        QQuickWindow *window = shell.openMain(false);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, keys);
        QCOMPARE(shell.appState().selection(), std::optional(SidebarItem::overview));

        shell.appState().setHasOnboarded(true);
        QTest::keySequence(window, keys);
        QCOMPARE(shell.appState().selection(), std::optional(page));
        // The main view fades in over the onboarding.
        QTRY_COMPARE(shownScreen(window), screen);
    }

    void scanNowStartsAScanOnTheOverview()
    {
        std::shared_ptr<GatedScanners> scanners;
        ShellFixture shell(QUrl(), [&](StateFixture &state) { scanners = GatedScanners::installIn(state.scanners); });
        QQuickWindow *window = shell.openMain(false);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QKeySequence scanNow(QStringLiteral("Ctrl+R"));
        QTest::keySequence(window, scanNow);
        QCOMPARE(shell.appState().scanPhase(), ScanPhase::idle);
        QVERIFY(!shell.appState().scanTask());

        shell.appState().setHasOnboarded(true);
        shell.appState().setSelection(SidebarItem::large);
        QTest::keySequence(window, scanNow);
        QCOMPARE(shell.appState().scanPhase(), ScanPhase::scanning);
        QCOMPARE(shell.appState().selection(), std::optional(SidebarItem::overview));
        scanners->openAll();
        QTRY_VERIFY(shell.appState().scanPhase() != ScanPhase::scanning);
    }

    // However a menu closes while the pointer rests on its title, the next
    // click on a title opens its menu, and the one after closes it.
    void oneClickOpensAMenuAfterItCloses_data()
    {
        QTest::addColumn<QKeySequence>("closeWith");
        QTest::addColumn<QString>("nextMenu");
        QTest::newRow("Escape, the same menu") << QKeySequence(Qt::Key_Escape) << "sweepMenu";
        QTest::newRow("Escape, the other menu") << QKeySequence(Qt::Key_Escape) << "applicationMenu";
        QTest::newRow("a shortcut, the same menu") << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << "sweepMenu";
        // The open menu's own command: another menu's shortcuts wait while a menu is open.
        QTest::newRow("a shortcut, the other menu") << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << "applicationMenu";
    }

    void oneClickOpensAMenuAfterItCloses()
    {
        QFETCH(QKeySequence, closeWith);
        QFETCH(QString, nextMenu);
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *sweepMenu = window->findChild<QObject *>(QStringLiteral("sweepMenu"));
        auto *next = window->findChild<QObject *>(nextMenu);
        QQuickItem *sweepTitle = menuTitle(window, QStringLiteral("sweepMenu"));
        QQuickItem *nextTitle = menuTitle(window, nextMenu);
        QVERIFY(sweepMenu && next && sweepTitle && nextTitle);
        // The titles follow the pointer as on a desktop with a mouse, which
        // the offscreen platform doesn't announce.
        for (const char *name : {"sweepMenu", "applicationMenu"})
            menuTitle(window, QLatin1String(name))->setProperty("hoverEnabled", true);

        for (int round = 0; round < 2; ++round) {
            pointAt(window, sweepTitle);
            click(window, sweepTitle);
            QTRY_VERIFY(sweepMenu->property("opened").toBool());
            QVERIFY(sweepTitle->property("hovered").toBool());
            QTest::keySequence(window, closeWith);
            QTRY_VERIFY(!sweepMenu->property("visible").toBool());
            // The pointer stayed on the title all along; the user takes a
            // moment before the next click, as anyone does.
            QVERIFY(sweepTitle->property("hovered").toBool());
            QTest::qWait(100);
        }

        pointAt(window, nextTitle);
        click(window, nextTitle);
        QTRY_VERIFY_WITH_TIMEOUT(next->property("opened").toBool(), 3000);
        // And a second click on its title closes it again, for good.
        click(window, nextTitle);
        QTRY_VERIFY(!next->property("visible").toBool());
        QTest::qWait(100);
        QVERIFY(!next->property("visible").toBool());
        QVERIFY(!sweepMenu->property("visible").toBool());
    }

    // The desktop's keys reach the menus: F10 the first, Alt with a title's
    // first letter (at once or after a tap of Alt) that one; the menu lights
    // its first command that can be taken, and the arrows go on from there.
    void theKeyboardOpensTheMenus_data()
    {
        QTest::addColumn<KeyStrokes>("keys");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("lit");
        const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            return KeyStrokes([=](QQuickWindow *window) { QTest::keyClick(window, key, modifiers); });
        };
        const auto tapThen = [](Qt::Key letter) {
            return KeyStrokes([=](QQuickWindow *window) {
                tapAlt(window);
                QTest::keyClick(window, letter);
            });
        };
        const auto f10Then = [](Qt::Key next) {
            return KeyStrokes([=](QQuickWindow *window) {
                QTest::keyClick(window, Qt::Key_F10);
                QTest::keyClick(window, next);
            });
        };
        QTest::newRow("F10") << key(Qt::Key_F10) << true << "applicationMenu" << "about";
        QTest::newRow("Alt+T") << key(Qt::Key_T, Qt::AltModifier) << true << "applicationMenu" << "about";
        QTest::newRow("Alt+S") << key(Qt::Key_S, Qt::AltModifier) << true << "sweepMenu" << "scanNow";
        QTest::newRow("Alt, then S") << tapThen(Qt::Key_S) << true << "sweepMenu" << "scanNow";
        QTest::newRow("Alt, then t") << tapThen(Qt::Key_T) << true << "applicationMenu" << "about";
        // Down passes by "Check for Updates…", disabled without a feed.
        QTest::newRow("F10, Down") << f10Then(Qt::Key_Down) << true << "applicationMenu" << "settings";
        QTest::newRow("F10, Right") << f10Then(Qt::Key_Right) << true << "sweepMenu" << "scanNow";
        QTest::newRow("F10, Left, round the end") << f10Then(Qt::Key_Left) << true << "sweepMenu" << "scanNow";
        QTest::newRow("F10 twice") << KeyStrokes([](QQuickWindow *window) {
            QTest::keyClick(window, Qt::Key_F10);
            QTRY_COMPARE(openMenu(window), QStringLiteral("applicationMenu"));
            QTest::keyClick(window, Qt::Key_F10);
        }) << true << "" << "";
        // Before the onboarding the Sweep menu's commands are all disabled.
        QTest::newRow("Alt+S before the onboarding") << key(Qt::Key_S, Qt::AltModifier) << false << "sweepMenu" << "";
        QTest::newRow("Alt, then a letter no title starts with") << tapThen(Qt::Key_X) << true << "" << "";
        QTest::newRow("Alt and a key, then a title's letter") << KeyStrokes([](QQuickWindow *window) {
            QTest::keyClick(window, Qt::Key_Tab, Qt::AltModifier);
            QTest::keyClick(window, Qt::Key_T);
        }) << true << "" << "";
        QTest::newRow("the letter alone") << key(Qt::Key_T) << true << "" << "";
    }

    void theKeyboardOpensTheMenus()
    {
        QFETCH(KeyStrokes, keys);
        QFETCH(bool, onboarded);
        QFETCH(QString, menu);
        QFETCH(QString, lit);
        ShellFixture shell;
        QQuickWindow *window = shell.openMain(onboarded);
        QVERIFY(QTest::qWaitForWindowActive(window));
        keys(window);
        QTRY_COMPARE(openMenu(window), menu);
        QCOMPARE(litCommand(window), lit);
    }

    // Return takes the lit command; Escape closes the menu and gives the
    // keyboard back to the control that had it.
    void aMenuOpenedByKeysTakesAndGivesBack()
    {
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QQuickItem *row = sidebarRow(window, SidebarItem::storage);
        QVERIFY(row);
        row->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(window->activeFocusItem(), row);

        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(openMenu(window), QStringLiteral("sweepMenu"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(openMenu(window), QString());
        QTRY_COMPARE(window->activeFocusItem(), row);

        QTest::keyClick(window, Qt::Key_F10);
        QTRY_COMPARE(litCommand(window), QStringLiteral("about"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(shell.windows->window(QStringLiteral("about")));
        QCOMPARE(openMenu(window), QString());
        // Back in the main window, the keyboard is where it was.
        shell.windows->closeWindow(QStringLiteral("about"));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(window->activeFocusItem(), row);
    }

    // A tap of Alt underlines each title's first letter until the next key
    // or click; Alt held with another key shows nothing afterwards.
    void altShowsTheLettersUntilTheNextKey()
    {
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *keys = window->findChild<MenuBarKeys *>();
        QVERIFY(keys);
        QVERIFY(!keys->lettersShown());
        QTest::keyPress(window, Qt::Key_Alt);
        QVERIFY(keys->lettersShown());
        QTest::keyRelease(window, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(keys->lettersShown());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!keys->lettersShown());
        QCOMPARE(openMenu(window), QString());

        tapAlt(window);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));
        QVERIFY(!keys->lettersShown());
        QTest::keyClick(window, Qt::Key_T);
        QCOMPARE(openMenu(window), QString());

        QTest::keyClick(window, Qt::Key_Tab, Qt::AltModifier);
        QVERIFY(!keys->lettersShown());
    }

    void selectionCommandsOpenNoWindow()
    {
        ShellFixture shell;
        QQuickWindow *window = shell.openMain();
        QObject *review = command(window, QStringLiteral("reviewAndSweep"));
        QPointer<QObject> reviewAction(review);
        shell.windows->closeWindow(QStringLiteral("main"));
        // The command of a closed window is gone with it; the selection it
        // would set survives, and the window shows it when it opens again.
        QTRY_VERIFY(!reviewAction);
        shell.appState().setSelection(SidebarItem::sweep);
        QVERIFY(!shell.windows->window(QStringLiteral("main")));
        window = shell.openMain();
        QCOMPARE(shownScreen(window), QStringLiteral("SweepReviewView"));
    }

    void checkForUpdatesFollowsTheUpdater()
    {
        FeedServer server;
        server.trickle(50);
        {
            // Without a feed no check can start.
            ShellFixture shell;
            QObject *check = command(shell.openMain(), QStringLiteral("checkForUpdates"));
            QVERIFY(check);
            QCOMPARE(check->property("text").toString(), QStringLiteral("Check for Updates…"));
            QVERIFY(!check->property("enabled").toBool());
        }
        ShellFixture shell(server.url());
        QQuickWindow *window = shell.openMain(false);
        QObject *check = command(window, QStringLiteral("checkForUpdates"));
        // The onboarding plays no part.
        QVERIFY(check->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(check, "trigger"));
        // The slow feed keeps the check running until its time limit.
        QVERIFY(!shell.updater->canCheckNow());
        QVERIFY(!check->property("enabled").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(check->property("enabled").toBool(), 5000);
        shell.updater->dismissOutcome();
    }

    // A build that can't check for updates shows both toggles off and
    // greyed, whatever a build with a feed stored, and leaves that alone.
    void withoutAFeedTheUpdateTogglesStayOff()
    {
        ShellFixture shell(QUrl(), [](StateFixture &state) {
            state.writeSettings({{updaterChecksAutomaticallyKey, true}, {updaterDownloadsAutomaticallyKey, true}});
        });
        shell.appState().setSelection(SidebarItem::settings);
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(1600, 1000);
        auto *form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        QVERIFY(form);
        // The form scrolls: its end, where the updates are, comes into view.
        QQuickItem *scroller = form->parentItem()->parentItem();
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > 0);
        scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
        for (const QString &name : {QStringLiteral("checksAutomatically"), QStringLiteral("downloadsAutomatically")}) {
            auto *toggle = window->findChild<QQuickItem *>(name);
            QVERIFY(toggle);
            QVERIFY2(!toggle->isEnabled(), qPrintable(name));
            QVERIFY2(!toggle->property("checked").toBool(), qPrintable(name));
            QVERIFY(window->contentItem()->contains(
                toggle->mapToItem(window->contentItem(), QPointF(toggle->width() / 2, toggle->height() / 2))));
            click(window, toggle);
            QVERIFY2(!toggle->property("checked").toBool(), qPrintable(name));
        }
        QCOMPARE(shell.state.savedSettings().value(updaterChecksAutomaticallyKey), QVariant(true));
        QCOMPARE(shell.state.savedSettings().value(updaterDownloadsAutomaticallyKey), QVariant(true));
    }

    // What the window said about the last thing nothing could open goes with
    // the user's next press of a button or a key; a modifier alone is none.
    void theNextActionTakesTheOpenProblemAway_data()
    {
        QTest::addColumn<int>("key");  // 0: a click
        QTest::addColumn<bool>("goes");
        QTest::newRow("a click") << 0 << true;
        QTest::newRow("a key") << int(Qt::Key_A) << true;
        QTest::newRow("a modifier alone") << int(Qt::Key_Shift) << false;
    }

    void theNextActionTakesTheOpenProblemAway()
    {
        QFETCH(int, key);
        QFETCH(bool, goes);
        ShellFixture shell(QUrl(), [](StateFixture &state) { state.opensURL = [](const QUrl &) { return false; }; });
        QQuickWindow *window = shell.openMain();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        NextAction nextAction([&shell] { shell.appState().clearOpenProblem(); });
        qApp->installEventFilter(&nextAction);
        shell.appState().openFile(shell.state.home.homePath(QStringLiteral("Movies/Trip.mov")));
        QTRY_VERIFY(!shell.appState().openProblemText().isEmpty());
        if (key == 0)
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 4, window->height() - 4));
        else
            QTest::keyClick(window, Qt::Key(key));
        QCOMPARE(shell.appState().openProblemText().isEmpty(), goes);
    }

private:
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
