// The menu-bar panel's texts and actions over a real AppState.

#include "ShellFixture.h"
#include "app/MenuBarPanelModel.h"
#include "model/Formatters.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/SweepItems.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <QSignalSpy>
#include <QTest>

// Imports the statically linked TidwickPlugin so its QML types are registered before the fixture
// loads any window; the panel tests below open real QML windows and look up items in them.
Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Builds the smallest finding the card's texts depend on: the id doubles as the name, and only
// bytes and safety affect what the card reports.
CleanupItem finding(const QString &id, qint64 bytes, Safety safety)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.bytes = bytes;
    item.safety = safety;
    return item;
}

// Yields the active focus item's objectName, or "nothing" when no item has focus, so a focus
// comparison fails with a readable value instead of dereferencing null.
QString focusedName(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    return item ? item->objectName() : QStringLiteral("nothing");
}

// Reads an attached property such as "Accessible.name" through QQmlProperty with the item's own
// QML context, which is what lets the dotted attached-type name resolve.
QVariant attached(QQuickItem *item, const QString &name)
{
    return QQmlProperty(item, name, qmlContext(item)).read();
}

} // namespace

class TestMenuBarPanel : public QObject
{
    Q_OBJECT
private slots:
    // Each row sets three inputs: whether a scan finished, the crumb findings, and whether a scan
    // is running. It then states the expected title, detail, button text and enabled flag. In the
    // "safe findings" row, the safe 1'500'000 and the regenerating 2'000'000 bytes add up to 3.5
    // MB, and the 9 MB review finding is left out of the total. Review-only findings therefore
    // read as "Nothing to sweep".
    void theCardSaysWhatIsReady_data()
    {
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<QList<CleanupItem>>("found");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        const QString safe = QStringLiteral("Caches, old logs and installers. All safe.");
        const QString scan = QStringLiteral("Scan to see what’s safe to sweep.");
        const QList<CleanupItem> none;
        const QList<CleanupItem> reviewOnly{finding(QStringLiteral("a"), 9'000'000, Safety::review)};
        const QList<CleanupItem> mixed{finding(QStringLiteral("a"), 9'000'000, Safety::review),
                                       finding(QStringLiteral("b"), 1'500'000, Safety::safe),
                                       finding(QStringLiteral("c"), 2'000'000, Safety::regenerates)};
        QTest::newRow("before any scan") << false << none << false << "Not scanned yet" << scan << "Scan" << true;
        QTest::newRow("nothing found") << true << none << false << "Nothing to sweep" << scan << "Scan" << true;
        QTest::newRow("only review findings")
            << true << reviewOnly << false << "Nothing to sweep" << scan << "Scan" << true;
        QTest::newRow("safe findings")
            << true << mixed << false << megabytesText(3.5) + QStringLiteral(" ready to sweep") << safe << "Sweep" << true;
        // Findings alone do not count as ready: without a scannedAt time the card still asks for a
        // scan.
        QTest::newRow("found but not from a finished scan")
            << false << mixed << false << "Not scanned yet" << scan << "Scan" << true;
        // While scanning, the title and the disabled button override everything else, but the
        // button text still follows whether a sweep would be ready ("Scan" with nothing found,
        // "Sweep" with safe findings).
        QTest::newRow("scanning") << false << none << true << "Looking around…" << safe << "Scan" << false;
        QTest::newRow("scanning again") << true << mixed << true << "Looking around…" << safe << "Sweep" << false;
    }

    void theCardSaysWhatIsReady()
    {
        QFETCH(bool, scanned);
        QFETCH(QList<CleanupItem>, found);
        QFETCH(bool, scanning);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        ShellFixture shell;
        AppState &state = shell.appState();
        // A fresh model is bound to the fixture's AppState, and the inputs are applied through the
        // state's setters. The test therefore checks that the model follows later state changes,
        // not only the values it reads when first bound.
        MenuBarPanelModel model;
        model.setState(&state);
        // The spy is attached after setState so that only changes made by the state setters below
        // are counted.
        QSignalSpy changed(&model, &MenuBarPanelModel::changed);
        state.setCrumbItems(found);
        if (scanned)
            state.setScannedAt(state.now());
        if (scanning)
            state.setScanPhase(ScanPhase::scanning);
        // A change signal is required unless every input stays at its default (not scanned, no
        // findings, not scanning), because in that row no setter changes anything.
        QVERIFY(!changed.isEmpty() || (!scanned && found.isEmpty() && !scanning));
        QCOMPARE(model.title(), title);
        QCOMPARE(model.detail(), detail);
        QCOMPARE(model.buttonTitle(), button);
        QCOMPARE(model.buttonEnabled(), enabled);
    }

    // buttonEnabled follows AppState's isSweeping in both directions, so a sweep running from
    // another window disables the panel's button until it ends.
    void theButtonWaitsForASweepStartedElsewhere()
    {
        ShellFixture shell;
        MenuBarPanelModel model;
        model.setState(&shell.appState());
        QVERIFY(model.buttonEnabled());
        shell.appState().setIsSweeping(true);
        QVERIFY(!model.buttonEnabled());
        shell.appState().setIsSweeping(false);
        QVERIFY(model.buttonEnabled());
    }

    // sweepingDetail depends on alwaysUseTrash, which starts out true in the fixture. doneDetail
    // and canUndo depend on menuBarTrashed: with no trashed pairs the sweep reads as permanent and
    // cannot be undone, and one path pair switches both.
    void theSweepSaysWhereThingsGo()
    {
        ShellFixture shell;
        MenuBarPanelModel model;
        model.setState(&shell.appState());
        QCOMPARE(model.sweepingDetail(), QStringLiteral("Moving items to the Trash"));
        shell.appState().setAlwaysUseTrash(false);
        QCOMPARE(model.sweepingDetail(), QStringLiteral("Deleting items"));

        shell.appState().setMenuBarSweptMB(1834.0);
        QCOMPARE(model.doneTitle(), QStringLiteral("All swept! ") + megabytesText(1834.0) + QStringLiteral(" freed."));
        QCOMPARE(model.doneDetail(), QStringLiteral("Deleted for good."));
        QVERIFY(!model.canUndo());
        shell.appState().setMenuBarTrashed({{QStringLiteral("/home/a"), QStringLiteral("/trash/a")}});
        QCOMPARE(model.doneDetail(), QStringLiteral("It’s in the Trash if you need it."));
        QVERIFY(model.canUndo());
    }

    // A quick sweep whose history cannot be saved tells so after where things went.
    void aSweepWhoseHistoryCannotBeSavedSaysSo()
    {
        ShellFixture shell;
        FixtureHome &home = shell.state.home;
        const QString cache = home.writeText(home.homePath("Library/Caches/app/blob"), "cache");
        // A folder is created at the history index's path, so writing the index there fails while
        // moving the cache file to the Trash still works.
        QVERIFY(QDir().mkpath(shell.state.historyFolder + QStringLiteral("/index.json")));
        AppState &state = shell.appState();
        MenuBarPanelModel model;
        model.setState(&state);
        state.setCrumbItems({trashItem(QStringLiteral("cache"), {cache})});
        // menuBarSweep finishes asynchronously, so the test polls for the done phase before
        // reading the text.
        state.menuBarSweep();
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QCOMPARE(model.doneDetail(),
                 QStringLiteral("It’s in the Trash if you need it. Tidwick couldn’t save this sweep to its history: the "
                                "files are in the Trash, but they can’t be put back from Tidwick until it can save."));
    }

    void theHeaderAndDiskLine()
    {
        // The fixture's volume reports 500 GB total and 125 GB free, so the used share is (500 −
        // 125) / 500 = 0.75.
        ShellFixture shell(QUrl(), [](StateFixture &state) {
            state.volume = StateFixture::volumeReading(500'000'000'000, 125'000'000'000, QStringLiteral("Data"));
        });
        MenuBarPanelModel model;
        model.setState(&shell.appState());
        QCOMPARE(model.lastSweptText(), QStringLiteral("Not swept yet"));
        QCOMPARE(model.volumeName(), QStringLiteral("Data"));
        QCOMPARE(model.diskText(), gigabytesText(125) + QStringLiteral(" free of ") + gigabytesText(500));
        QCOMPARE(model.usedShare(), 0.75);
        // The time comes from the state's own clock rather than the system clock, so "today" is
        // judged against the same now() the model uses.
        shell.appState().setLastSweptAt(shell.appState().now());
        QCOMPARE(model.lastSweptText(), QStringLiteral("Last swept today"));
    }

    void oneClickSweepsAndUndoes()
    {
        ShellFixture shell;
        // readyForQuickSweep returns the path of a safe cache file that a quick sweep should
        // remove. The mail leftover below is marked review, so the sweep must leave it in place.
        const QString cache = shell.readyForQuickSweep();
        FixtureHome &home = shell.state.home;
        const QString mail = home.writeText(home.homePath("Library/Mail/box"), "mail");
        AppState &state = shell.appState();
        state.setLeftoverItems({trashItem(QStringLiteral("mail"), {mail}, Safety::review)});

        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        // Waiting for exposure gives the items geometry before the synthetic click is delivered.
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QQuickItem *button = findItem(panel->contentItem(), QStringLiteral("mainButton"));
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Sweep"));
        click(panel, button);
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::done);
        // Everything safe went, nothing to review.
        QVERIFY(!QFile::exists(cache));
        QVERIFY(QFile::exists(mail));
        QQuickItem *done = findItem(panel->contentItem(), QStringLiteral("done"));
        QVERIFY(done->isVisible());
        QCOMPARE(findItem(panel->contentItem(), QStringLiteral("doneDetail"))->property("text").toString(),
                 QStringLiteral("It’s in the Trash if you need it."));

        QQuickItem *undo = findItem(panel->contentItem(), QStringLiteral("undo"));
        QVERIFY(undo && undo->isVisible());
        // Undo puts the cache file back. The first history entry, the sweep just made, is then
        // marked restored.
        click(panel, undo);
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QTRY_VERIFY(QFile::exists(cache));
        QTRY_VERIFY(state.history().first().restored);
    }

    // By keys alone: Tab from the card's button through the rows and round
    // again, Return sweeps and undoes with the keyboard following the card,
    // Escape closes the panel.
    void theKeyboardWorksThePanel()
    {
        ShellFixture shell;
        const QString cache = shell.readyForQuickSweep();
        AppState &state = shell.appState();

        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        // Key events go to the active window, so this waits for activation rather than mere
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(panel));
        const QStringList order = {QStringLiteral("mainButton"), QStringLiteral("openTidwick"), QStringLiteral("review"),
                                   QStringLiteral("settings"), QStringLiteral("mainButton")};
        const QStringList names = {QStringLiteral("Sweep"), QStringLiteral("Open Tidwick"),
                                   QStringLiteral("Review Before Sweeping…"), QStringLiteral("Settings…"),
                                   QStringLiteral("Sweep")};
        // There are five Tab presses over four controls; the fifth wraps round to mainButton. Each
        // stop must show keyboard focus through visualFocus and the item's own focusRing, and must
        // expose the expected accessible name.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(panel, Qt::Key_Tab);
            QCOMPARE(focusedName(panel), order.at(i));
            QQuickItem *item = panel->activeFocusItem();
            QVERIFY(item->property("visualFocus").toBool());
            QVERIFY(findItem(item, QStringLiteral("focusRing"))->isVisible());
            QCOMPARE(attached(item, QStringLiteral("Accessible.name")).toString(), names.at(i));
        }
        // Shift+Tab goes back one stop to settings, and the next Tab wraps forward to mainButton
        // again, so the following Return activates the Sweep button.
        QTest::keyClick(panel, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(panel), QStringLiteral("settings"));
        QTest::keyClick(panel, Qt::Key_Tab);

        QTest::keyClick(panel, Qt::Key_Return);
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(!QFile::exists(cache));
        // The keyboard goes on to Undo.
        QTRY_COMPARE(focusedName(panel), QStringLiteral("undo"));
        QQuickItem *undo = panel->activeFocusItem();
        QVERIFY(undo->property("visualFocus").toBool());
        QCOMPARE(attached(undo, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Undo"));
        QTest::keyClick(panel, Qt::Key_Return);
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QTRY_VERIFY(QFile::exists(cache));
        QTRY_COMPARE(focusedName(panel), QStringLiteral("mainButton"));

        // Closing deletes the window.
        const QPointer<QQuickWindow> closing = panel;
        QTest::keyClick(panel, Qt::Key_Escape);
        // The window may be hidden or already deleted by the time the check runs, and either
        // passes. The window registry must then no longer hold a "panel" window.
        QTRY_VERIFY(!closing || !closing->isVisible());
        QVERIFY(!shell.windows->window(QStringLiteral("panel")));
    }

    // A scan started by Return: the button waits, disabled, with the keyboard
    // and its ring, and has both once the scan is over.
    void theKeyboardStaysWithTheButtonThroughAScan()
    {
        // GatedScanners hold the scan open until openAll, so the test can check the panel
        // mid-scan. The lambda captures by reference to keep a handle on the installed scanners.
        std::shared_ptr<GatedScanners> scanners;
        ShellFixture shell(QUrl(), [&](StateFixture &state) { scanners = GatedScanners::installIn(state.scanners); });
        shell.appState().setHasOnboarded(true);
        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(focusedName(panel), QStringLiteral("mainButton"));
        QQuickItem *button = panel->activeFocusItem();
        QQuickItem *ring = findItem(button, QStringLiteral("focusRing"));
        QCOMPARE(button->property("text").toString(), QStringLiteral("Scan"));
        QTest::keyClick(panel, Qt::Key_Return);
        // The scan phase is compared without waiting, so Return must start scanning at once. The
        // button then becomes disabled but keeps its focus ring.
        QCOMPARE(shell.appState().scanPhase(), ScanPhase::scanning);
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY(ring->isVisible());

        // A 2'000'000-byte caches crumb is queued before the gate opens, so the finished scan has
        // something safe and the button turns into "Sweep" with focus restored.
        scanners->setItems(GatedScanners::crumbs, {cleanupItem(QStringLiteral("caches"), 2'000'000)});
        scanners->openAll();
        QTRY_VERIFY(shell.appState().scanPhase() != ScanPhase::scanning);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Sweep"));
        QTRY_VERIFY(button->hasActiveFocus());
        QVERIFY(ring->isVisible());
        // And Tab goes on from it.
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(focusedName(panel), QStringLiteral("openTidwick"));
        QVERIFY(!ring->isVisible());
    }

    void theRowsActByReturn()
    {
        ShellFixture shell;
        shell.appState().setHasOnboarded(true);
        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        QVERIFY(QTest::qWaitForWindowActive(panel));
        // At most four Tabs are pressed, stopping at settings, so a broken focus chain fails the
        // comparison instead of looping forever.
        for (int i = 0; i < 4 && focusedName(panel) != QStringLiteral("settings"); ++i)
            QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(focusedName(panel), QStringLiteral("settings"));
        QTest::keyClick(panel, Qt::Key_Return);
        // Return on the settings row selects the settings page and creates the main window.
        QCOMPARE(shell.appState().selection(), std::optional(SidebarItem::settings));
        QVERIFY(shell.windows->window(QStringLiteral("main")));
    }

    void scanningFromThePanelLeavesThePageAlone()
    {
        std::shared_ptr<GatedScanners> scanners;
        ShellFixture shell(QUrl(), [&](StateFixture &state) { scanners = GatedScanners::installIn(state.scanners); });
        AppState &state = shell.appState();
        state.setHasOnboarded(true);
        // A non-default page is selected first, so a scan started from the panel can be shown to
        // leave the selection unchanged.
        state.setSelection(SidebarItem::large);
        QQuickWindow *panel = shell.windows->open(QStringLiteral("panel"));
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QQuickItem *button = findItem(panel->contentItem(), QStringLiteral("mainButton"));
        QCOMPARE(button->property("text").toString(), QStringLiteral("Scan"));
        click(panel, button);
        QCOMPARE(state.scanPhase(), ScanPhase::scanning);
        QCOMPARE(state.selection(), std::optional(SidebarItem::large));
        QCOMPARE(findItem(panel->contentItem(), QStringLiteral("title"))->property("text").toString(),
                 QStringLiteral("Looking around…"));
        QVERIFY(!button->isEnabled());

        // Something safe found: the card offers the sweep.
        scanners->setItems(GatedScanners::crumbs, {cleanupItem(QStringLiteral("caches"), 2'000'000)});
        scanners->openAll();
        // After the gate opens, the scan ends and the card offers the sweep with the button
        // enabled again.
        QTRY_VERIFY(state.scanPhase() != ScanPhase::scanning);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Sweep"));
        QVERIFY(button->isEnabled());
    }

    // openMainWindowAt honours the requested page only after onboarding; before it, the main
    // window shows the overview instead.
    void theRowsBringUpTheMainWindow_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<SidebarItem>("shown");
        QTest::newRow("before the onboarding") << false << SidebarItem::overview;
        QTest::newRow("after it") << true << SidebarItem::settings;
    }

    void theRowsBringUpTheMainWindow()
    {
        QFETCH(bool, onboarded);
        QFETCH(SidebarItem, shown);
        ShellFixture shell;
        shell.appState().setHasOnboarded(onboarded);
        MenuBarPanelModel model;
        model.setState(&shell.appState());
        // The model needs the window registry to open the main window and close the panel.
        model.setWindows(shell.windows.get());
        QVERIFY(shell.windows->open(QStringLiteral("panel")));
        QVERIFY(!shell.windows->window(QStringLiteral("main")));

        model.openMainWindowAt(SidebarItem::settings);
        QCOMPARE(shell.appState().selection(), std::optional(shown));
        QQuickWindow *main = shell.windows->window(QStringLiteral("main"));
        QVERIFY(main);
        QVERIFY(main->isVisible());
        // Opening the main window from a row also closes the panel.
        QVERIFY(!shell.windows->window(QStringLiteral("panel")));

        // "Open Tidwick" leaves the page as it is.
        shell.appState().setSelection(SidebarItem::large);
        // openMainWindow reuses the existing main window and leaves whatever page is selected.
        model.openMainWindow();
        QCOMPARE(shell.windows->window(QStringLiteral("main")), main);
        QCOMPARE(shell.appState().selection(), std::optional(SidebarItem::large));
    }
};

QTEST_MAIN(TestMenuBarPanel)
#include "tst_menubarpanel.moc"
