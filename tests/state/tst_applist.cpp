/*
 * Tests the application list behind the uninstaller: how AppState scans installed apps, filters
 * them by ignored folders and a search query, sorts them and feeds AppListModel. Scans run against
 * fake scanners from GatedApps, where each app's inspection blocks until the test opens its gate,
 * so the test sets arrival order and timing. QTRY macros then wait for the scan to settle. The
 * free functions visibleApps, visibleInsertionRow and appDetails are checked directly.
 * AppListModel is driven through sync to check that edits reach views as the fewest row signals,
 * and a fixed UTC now backs every date comparison.
 */
#include "state/AppList.h"
#include "state/AppListModel.h"
#include "statesupport/Gate.h"
#include "statesupport/StateFixture.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Fixed moment used by the app builders and sort checks so relative dates come out the same on
// every run.
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// Builds an app at /Applications/<name>.app with version 1.0 and one "Application" part of the
// given size. The bundle id is set only when non-empty and is left unset otherwise.
InstalledApp app(const QString &name, qint64 bytes = 1'000'000, std::optional<QDateTime> lastUsed = std::nullopt,
                 const QString &bundleID = {})
{
    InstalledApp a;
    a.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    a.name = name;
    a.version = QStringLiteral("1.0");
    if (!bundleID.isEmpty())
        a.bundleID = bundleID;
    a.lastUsed = lastUsed;
    a.parts = {{QStringLiteral("Application"), a.url, bytes, false}};
    return a;
}

// Appends one Caches part per size, numbered by index, so an app made with two sizes has three
// parts and index 2 is the second cache.
InstalledApp withParts(InstalledApp a, const QList<qint64> &sizes)
{
    for (qsizetype i = 0; i < sizes.size(); ++i)
        a.parts.append({QStringLiteral("Caches"), QStringLiteral("/home/u/Library/Caches/%1-%2").arg(a.name).arg(i),
                        sizes.at(i), false});
    return a;
}

// Names in list order, used to compare both apps() and sort results.
QStringList names(const QList<InstalledApp> &apps)
{
    QStringList list;
    for (const InstalledApp &a : apps)
        list.append(a.name);
    return list;
}

// Reads the grid through NameRole row by row, so the check sees what a view would see rather than
// the state's own list.
QStringList modelNames(const QAbstractItemModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.index(row, 0).data(AppListModel::NameRole).toString());
    return list;
}

// A scanner pair over named bundles: each inspection waits on its own gate,
// so the test decides the order in which they finish.
struct GatedApps {
    QList<InstalledApp> apps;
    // One gate per app, matched by index. The pointers are shared with the installed lambdas, so
    // opening a gate here releases the running inspection.
    QList<std::shared_ptr<Gate>> gates;
    // Counts calls to listAppBundles, which tells whether a scan actually started.
    std::shared_ptr<std::atomic<int>> listings = std::make_shared<std::atomic<int>>(0);

    explicit GatedApps(QList<InstalledApp> list) : apps(std::move(list))
    {
        for (qsizetype i = 0; i < apps.size(); ++i)
            gates.append(std::make_shared<Gate>());
    }

    // Replaces two scanner hooks: listing returns every app's url, and inspection looks up the
    // bundle by url and blocks on that app's gate. Captures are by value, so the app list is fixed
    // at install time while the gates and the counter stay shared.
    void install(Scanners &scanners) const
    {
        QStringList bundles;
        for (const InstalledApp &a : apps)
            bundles.append(a.url);
        scanners.listAppBundles = [bundles, listings = listings](const Environment &) {
            ++*listings;
            return bundles;
        };
        scanners.inspectApp = [apps = apps, gates = gates](const Environment &, const QString &bundle, bool,
                                                           const InstalledClaims &,
                                                           std::stop_token stop) -> std::optional<InstalledApp> {
            for (qsizetype i = 0; i < apps.size(); ++i)
                if (apps.at(i).url == bundle)
                    return gates.at(i)->wait(stop) ? std::optional(apps.at(i)) : std::nullopt;
            return std::nullopt;
        };
    }
};

} // namespace

class TestAppList : public QObject
{
    Q_OBJECT
private slots:
    // Scans are skipped within 300 seconds of the last one: 299 s skips and 300 s scans. A scan
    // time in the future also skips, and force overrides the wait.
    void scanGuard_data()
    {
        QTest::addColumn<std::optional<qint64>>("scannedSecondsAgo");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("scans");
        QTest::newRow("never scanned") << std::optional<qint64>() << false << true;
        QTest::newRow("299 s ago") << std::optional<qint64>(299) << false << false;
        QTest::newRow("300 s ago") << std::optional<qint64>(300) << false << true;
        QTest::newRow("in the future") << std::optional<qint64>(-60) << false << false;
        QTest::newRow("forced, 10 s ago") << std::optional<qint64>(10) << true << true;
    }

    void scanGuard()
    {
        QFETCH(std::optional<qint64>, scannedSecondsAgo);
        QFETCH(bool, force);
        QFETCH(bool, scans);
        StateFixture fixture;
        // With no bundles to inspect, a started scan is over by the time scanApps returns, so the
        // checks below need no waiting.
        GatedApps fake({});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        if (scannedSecondsAgo)
            state.setAppsScannedAt(state.now().addSecs(-*scannedSecondsAgo));
        state.scanApps(force);
        QCOMPARE(*fake.listings, scans ? 1 : 0);
        QVERIFY(!state.isScanningApps());
        // A scan that ran stamps appsScannedAt with the state's clock.
        if (scans)
            QCOMPARE(state.appsScannedAt(), std::optional(state.now()));
    }

    // While one scan is running, further calls, forced or not, leave the same task in place and
    // never list bundles again.
    void aRunningScanRefusesAnother()
    {
        StateFixture fixture;
        GatedApps fake({app(QStringLiteral("One"))});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        state.scanApps(false);
        QVERIFY(state.isScanningApps());
        const TaskHandle first = state.appScanTask();
        state.scanApps(true);
        state.scanApps(false);
        QCOMPARE(*fake.listings, 1);
        QCOMPARE(state.appScanTask(), first);
        fake.gates.first()->open();
        QTRY_VERIFY(!state.isScanningApps());
        QCOMPARE(names(state.apps()), QStringList{QStringLiteral("One")});
    }

    // An empty list fills as inspections finish, in the order they finish,
    // and the grid takes one inserted row each time, never a reset.
    void firstScanFillsLive()
    {
        StateFixture fixture;
        GatedApps fake({app(QStringLiteral("Small"), 1'000), app(QStringLiteral("Big"), 9'000'000),
                        app(QStringLiteral("Mid"), 500'000)});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        QAbstractItemModelTester tester(state.appList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(state.appList(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(state.appList(), &QAbstractItemModel::modelReset);
        state.scanApps(false);
        // apps() keeps arrival order while the grid is sorted by size, biggest first. After Small
        // and Big arrive, the grid already reads Big, Small.
        fake.gates[0]->open();
        QTRY_COMPARE(names(state.apps()), QStringList{QStringLiteral("Small")});
        fake.gates[1]->open();
        QTRY_COMPARE(names(state.apps()), (QStringList{QStringLiteral("Small"), QStringLiteral("Big")}));
        QCOMPARE(modelNames(*state.appList()), (QStringList{QStringLiteral("Big"), QStringLiteral("Small")}));
        QVERIFY(state.isScanningApps());
        // The scan time is set only once every inspection has finished.
        QVERIFY(!state.appsScannedAt());
        fake.gates[2]->open();
        QTRY_VERIFY(!state.isScanningApps());
        QCOMPARE(names(state.apps()), (QStringList{QStringLiteral("Small"), QStringLiteral("Big"), QStringLiteral("Mid")}));
        QCOMPARE(modelNames(*state.appList()), (QStringList{QStringLiteral("Big"), QStringLiteral("Mid"), QStringLiteral("Small")}));
        // Three arrivals give three insert signals and no reset.
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(reset.size(), 0);
        QVERIFY(state.appsScannedAt());
    }

    // With apps already shown, arrivals are held back: after New B finishes and 30 ms pass, the
    // list still reads Old. The whole list is swapped once at the end, in arrival order, with a
    // single appsChanged. Both new apps are 1,000,000 bytes, so the grid keeps arrival order for
    // the tie.
    void rescanReplacesAtTheEnd()
    {
        StateFixture fixture;
        GatedApps fake({app(QStringLiteral("New A")), app(QStringLiteral("New B"))});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        state.setApps({app(QStringLiteral("Old"))});
        QSignalSpy changes(&state, &AppState::appsChanged);
        state.scanApps(true);
        fake.gates[1]->open();
        QTest::qWait(30);
        QCOMPARE(names(state.apps()), QStringList{QStringLiteral("Old")});
        fake.gates[0]->open();
        QTRY_VERIFY(!state.isScanningApps());
        QCOMPARE(names(state.apps()), (QStringList{QStringLiteral("New B"), QStringLiteral("New A")}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(modelNames(*state.appList()), (QStringList{QStringLiteral("New B"), QStringLiteral("New A")}));
    }

    // Cancelling after the first arrival keeps that app, finishes the task and leaves
    // appsScannedAt unset. The next unforced scan is then treated as never scanned rather than
    // held back.
    void cancelledScanKeepsOnlyWhatArrived()
    {
        StateFixture fixture;
        GatedApps fake({app(QStringLiteral("First")), app(QStringLiteral("Second"))});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        state.scanApps(false);
        fake.gates[0]->open();
        QTRY_COMPARE(state.apps().size(), 1);
        state.appScanTask()->cancel();
        QTRY_VERIFY(!state.isScanningApps());
        QVERIFY(state.appScanTask()->isFinished());
        QCOMPARE(names(state.apps()), QStringList{QStringLiteral("First")});
        QVERIFY(!state.appsScannedAt());
    }

    // The real reader over a fixture, with the ignore list applied.
    void ignoredFoldersAreLeftOut()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString tools = home.rootPath(QStringLiteral("Applications/Tools"));
        home.makeApp(tools, QStringLiteral("Hidden"), QStringLiteral("com.example.hidden"));
        home.makeApp(home.rootPath(QStringLiteral("Applications")), QStringLiteral("Shown"), QStringLiteral("com.example.shown"));
        const QString support = home.homePath(QStringLiteral("Library/Application Support/com.example.shown"));
        home.writeFile(support + QStringLiteral("/data"), 4096);
        const QString caches = home.writeFile(home.homePath(QStringLiteral("Library/Caches/com.example.shown")), 4096);
        AppState &state = fixture.state();
        // The Tools entry ends with a slash and hides the app inside it. The Application Support
        // folder is dropped from Shown's parts, while its Caches file stays.
        state.setIgnoredFolders({tools + QLatin1Char('/'), support});
        state.scanApps(false);
        QTRY_VERIFY(!state.isScanningApps());
        QCOMPARE(names(state.apps()), QStringList{QStringLiteral("Shown")});
        QStringList parts;
        for (const AppPart &part : state.apps().first().parts)
            parts.append(part.url);
        // Parts come back as the bundle first, then the remaining cache file.
        QCOMPARE(parts, (QStringList{home.rootPath(QStringLiteral("Applications/Shown.app")), caches}));
    }

    // Folders ignored while the scan runs: what it stores is filtered with
    // the list of that moment, also an application that arrived before.
    void ignoredWhileTheScanRuns_data()
    {
        QTest::addColumn<bool>("startsEmpty");
        QTest::newRow("first scan, filled live") << true;
        QTest::newRow("rescan, replaced at the end") << false;
    }

    // In both modes, folders ignored after Early arrived still apply. Late is dropped by its
    // bundle url, and Early loses its second cache part (index 2), keeping the Application part
    // and the first cache.
    void ignoredWhileTheScanRuns()
    {
        QFETCH(bool, startsEmpty);
        StateFixture fixture;
        const InstalledApp early = withParts(app(QStringLiteral("Early")), {5'000, 7'000});
        const InstalledApp late = app(QStringLiteral("Late"));
        GatedApps fake({early, late});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        if (!startsEmpty)
            state.setApps({app(QStringLiteral("Old"))});
        state.scanApps(true);
        fake.gates[0]->open();
        // Only a first scan shows Early before the end; a rescan still shows Old at this point.
        if (startsEmpty)
            QTRY_COMPARE(names(state.apps()), QStringList{QStringLiteral("Early")});
        state.addIgnoredFolders({late.url, early.parts.at(2).url});
        fake.gates[1]->open();
        QTRY_VERIFY(!state.isScanningApps());

        QCOMPARE(names(state.apps()), QStringList{QStringLiteral("Early")});
        QCOMPARE(state.apps().first().parts, early.parts.first(2));
        QCOMPARE(modelNames(*state.appList()), QStringList{QStringLiteral("Early")});
    }

    // Queries are trimmed of spaces and tabs and matched case-insensitively as a substring of the
    // name only. A trailing line break is not trimmed, so that query matches nothing. An empty or
    // blank query shows all apps, here in name order.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{QStringLiteral("Code Helper"), QStringLiteral("Slack"), QStringLiteral("Xcode")};
        QTest::newRow("empty") << QString() << all;
        QTest::newRow("spaces around") << QStringLiteral("  xcode  ") << QStringList{QStringLiteral("Xcode")};
        QTest::newRow("tab before") << QStringLiteral("\txCODE") << QStringList{QStringLiteral("Xcode")};
        QTest::newRow("spaces only") << QStringLiteral("   ") << all;
        QTest::newRow("substring") << QStringLiteral("code") << QStringList{QStringLiteral("Code Helper"), QStringLiteral("Xcode")};
        QTest::newRow("identifier not searched") << QStringLiteral("tinyspeck") << QStringList{};
        QTest::newRow("line break kept") << QStringLiteral("xcode\n") << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const QList<InstalledApp> apps{app(QStringLiteral("Xcode"), 1, {}, QStringLiteral("com.apple.dt.Xcode")),
                                       app(QStringLiteral("Slack"), 1, {}, QStringLiteral("com.tinyspeck.slackmacgap")),
                                       app(QStringLiteral("Code Helper"))};
        QCOMPARE(names(visibleApps(apps, query, AppSort::name, now)), expected);
    }

    // Name order compares numbers by value, putting App 2 before App 10, and puts lowercase apple
    // before Apple, with the same result in all three locales. Size order uses the total of all
    // parts. C is 2,000,000 + 1,000,000 + 2,000,000 = 5,000,000, tying A, and 7,000,000 ties B
    // with D; ties keep input order.
    void order_data()
    {
        QTest::addColumn<AppSort>("sort");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QList<InstalledApp>>("apps");
        QTest::addColumn<QStringList>("expected");
        const QList<InstalledApp> named{app(QStringLiteral("App 10")), app(QStringLiteral("apple")),
                                        app(QStringLiteral("Banana")), app(QStringLiteral("App 2")),
                                        app(QStringLiteral("Apple"))};
        const QStringList byName{QStringLiteral("App 2"), QStringLiteral("App 10"), QStringLiteral("apple"),
                                 QStringLiteral("Apple"), QStringLiteral("Banana")};
        QTest::newRow("name, C locale") << AppSort::name << QLocale::c() << named << byName;
        QTest::newRow("name, English") << AppSort::name << QLocale(QLocale::English, QLocale::UnitedStates) << named << byName;
        QTest::newRow("name, German") << AppSort::name << QLocale(QLocale::German, QLocale::Germany) << named << byName;
        QTest::newRow("size, ties keep their order")
            << AppSort::size << QLocale()
            << QList<InstalledApp>{app(QStringLiteral("A"), 5'000'000), app(QStringLiteral("B"), 7'000'000),
                                   withParts(app(QStringLiteral("C"), 2'000'000), {1'000'000, 2'000'000}),
                                   app(QStringLiteral("D"), 7'000'000)}
            << QStringList{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("C")};
        // Apps never opened lead, in input order, then the oldest use comes first. 36 and 44 hours
        // back compare equal, so they keep their input order.
        QTest::newRow("least used")
            << AppSort::leastUsed << QLocale()
            << QList<InstalledApp>{app(QStringLiteral("36 hours"), 1, now.addSecs(-36 * 3600)),
                                   app(QStringLiteral("never 1")),
                                   app(QStringLiteral("3 days"), 1, now.addDays(-3)),
                                   app(QStringLiteral("44 hours"), 1, now.addSecs(-44 * 3600)),
                                   app(QStringLiteral("400 days"), 1, now.addDays(-400)),
                                   app(QStringLiteral("never 2"))}
            << QStringList{QStringLiteral("never 1"), QStringLiteral("never 2"), QStringLiteral("400 days"),
                           QStringLiteral("3 days"), QStringLiteral("36 hours"), QStringLiteral("44 hours")};
    }

    void order()
    {
        QFETCH(AppSort, sort);
        QFETCH(QLocale, locale);
        QFETCH(QList<InstalledApp>, apps);
        QFETCH(QStringList, expected);
        QCOMPARE(names(visibleApps(apps, QString(), sort, now, locale)), expected);

        // The grid, fed one arrival at a time, ends in the same order (the
        // state sorts names in the default locale).
        if (sort == AppSort::name && locale.language() != QLocale::C)
            return;
        // Each gate opens only after the previous app has arrived, so arrival order equals input
        // order and ties settle as in the direct call.
        StateFixture fixture;
        GatedApps fake(apps);
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        state.setAppSort(sort);
        state.scanApps(false);
        for (qsizetype i = 0; i < fake.gates.size(); ++i) {
            fake.gates.at(i)->open();
            QTRY_COMPARE(state.apps().size(), i + 1);
        }
        QTRY_VERIFY(!state.isScanningApps());
        QCOMPARE(modelNames(*state.appList()), expected);
        // The state's visibleApps must agree with the grid.
        QCOMPARE(names(state.visibleApps()), expected);
    }

    // Rows inserted where the sort puts them, in any order of arrival, make
    // the same list as sorting everything at once.
    void insertionMatchesTheFullSort()
    {
        // 40 apps with 13 repeating names, five sizes from 0 to 4,000,000 bytes and every fourth
        // without a date, so each sort meets many ties.
        QList<InstalledApp> apps;
        for (int i = 0; i < 40; ++i)
            apps.append(app(QStringLiteral("App %1").arg(i % 13), (i % 5) * 1'000'000,
                            i % 4 ? std::optional(now.addSecs(-qint64(i % 7) * 50'000)) : std::nullopt));
        // A fixed seed keeps the shuffles the same on every run.
        QRandomGenerator random(1234);
        for (AppSort sort : {AppSort::size, AppSort::name, AppSort::leastUsed}) {
            const AppOrder order(sort, now);
            for (int round = 0; round < 5; ++round) {
                QList<InstalledApp> arrived;
                QList<InstalledApp> grid;
                QList<InstalledApp> shuffled = apps;
                std::shuffle(shuffled.begin(), shuffled.end(), random);
                for (const InstalledApp &a : shuffled) {
                    arrived.append(a);
                    grid.insert(visibleInsertionRow(grid, a, order), a);
                }
                // The full sort keeps ties in arrival order, so visibleInsertionRow must place
                // each new app after any rows it ties with for the two lists to match.
                QCOMPARE(names(grid), names(visibleApps(arrived, QString(), sort, now)));
            }
        }
    }

    // Each sync must leave rows() equal to the step exactly, including an empty list and a
    // duplicated app, and must never reset. smallerB differs from B only in size, and that change
    // is the one reported through dataChanged.
    void modelFollowsEdits()
    {
        AppListModel model([] { return now; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const InstalledApp a = app(QStringLiteral("A")), b = app(QStringLiteral("B")), c = app(QStringLiteral("C")),
                           d = app(QStringLiteral("D"));
        InstalledApp smallerB = b;
        smallerB.parts.first().bytes = 1;
        const QList<QList<InstalledApp>> steps{
            {a, b, c}, {c, a, b}, {b, d}, {a, smallerB, c, d}, {d, c, smallerB, a}, {}, {a, a}, {a}};
        for (const QList<InstalledApp> &step : steps) {
            model.sync(step);
            QCOMPARE(model.rows(), step);
            QCOMPARE(model.count(), step.size());
        }
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 1);  // B's size, once

        model.sync({a, b});
        // The spy is created after the last sync, so it counts only selection changes.
        QSignalSpy selected(&model, &QAbstractItemModel::dataChanged);
        model.setSelectedPath(b.url);
        QVERIFY(model.index(1).data(AppListModel::SelectedRole).toBool());
        QVERIFY(!model.index(0).data(AppListModel::SelectedRole).toBool());
        model.setSelectedPath(a.url);
        QCOMPARE(selected.size(), 3);  // B on, then B off and A on
        // 1,000,000 bytes reads as "1 MB", and an app with no last-used date reads "Never opened".
        QCOMPARE(model.index(0).data(AppListModel::SizeTextRole).toString(), QStringLiteral("1 MB"));
        QCOMPARE(model.index(0).data(AppListModel::LastUsedTextRole).toString(), QStringLiteral("Never opened"));
    }

    // A new order of the same rows is one layout change that carries the
    // view's indexes along; rows leaving or arriving side by side go in one
    // edit, so a keystroke or an order never shifts the grid row by row.
    void reordersAndRunsAreSingleEdits()
    {
        AppListModel model([] { return now; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const InstalledApp a = app(QStringLiteral("A")), b = app(QStringLiteral("B")), c = app(QStringLiteral("C")),
                           d = app(QStringLiteral("D")), e = app(QStringLiteral("E"));
        model.sync({a, b, c, d, e});
        const QPersistentModelIndex onB = model.index(1);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        // Reversing the same five rows is one layoutChanged with no rowsMoved, and the persistent
        // index on B follows it from row 1 to row 3.
        model.sync({e, d, c, b, a});
        QCOMPARE(layouts.size(), 1);
        QCOMPARE(moved.size(), 0);
        QCOMPARE(onB.row(), 3);
        QCOMPARE(onB.data(AppListModel::NameRole).toString(), QStringLiteral("B"));

        model.sync({e, a});
        QCOMPARE(removed.size(), 1);  // D, C and B side by side
        // b and c return side by side at the front as one insert; the layout count stays at one,
        // so the insertion is not done as a relayout.
        model.sync({b, c, e, a});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rows(), (QList<InstalledApp>{b, c, e, a}));
        QCOMPARE(layouts.size(), 1);
    }

    // The panel is made anew only when the search or the order changes the
    // application it shows.
    void panelFollowsOnlyAnotherApp()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        // Under the default order Beta, the bigger app, is shown first. Searching "bet" and
        // sorting by name leave it shown, so no signal fires; only "alp" switches the panel to
        // Alpha.
        state.setApps({app(QStringLiteral("Alpha"), 1'000), app(QStringLiteral("Beta"), 2'000)});
        QSignalSpy panel(&state, &AppState::selectedAppChanged);
        state.setAppQuery(QStringLiteral("bet"));
        state.setAppSort(AppSort::name);
        QCOMPARE(panel.size(), 0);
        state.setAppQuery(QStringLiteral("alp"));
        QCOMPARE(panel.size(), 1);
        QCOMPARE(state.selectedApp()->name, QStringLiteral("Alpha"));
    }

    // A chosen app stays shown even when the search hides it. With nothing chosen, or a chosen
    // path no longer listed, the first visible app is shown (Beta, the bigger); with nothing
    // visible, none is shown.
    void selectedApp_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("selectedID");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen, hidden by the search") << QStringLiteral("beta") << QStringLiteral("/Applications/Alpha.app")
                                                      << QStringLiteral("Alpha");
        QTest::newRow("nothing chosen") << QString() << QString() << QStringLiteral("Beta");
        QTest::newRow("chosen one gone") << QString() << QStringLiteral("/Applications/Gone.app") << QStringLiteral("Beta");
        QTest::newRow("nothing visible") << QStringLiteral("zzz") << QString() << QString();
    }

    void selectedApp()
    {
        QFETCH(QString, query);
        QFETCH(QString, selectedID);
        QFETCH(QString, expected);
        StateFixture fixture;
        AppState &state = fixture.state();
        state.setApps({app(QStringLiteral("Alpha"), 1'000), app(QStringLiteral("Beta"), 2'000)});
        state.setAppQuery(query);
        state.setSelectedAppIDText(selectedID);
        const auto shown = state.selectedApp();
        QCOMPARE(shown ? shown->name : QString(), expected);
        // The selectedApp property must name the same app, and only that app's row has
        // SelectedRole set.
        const QVariantMap details = state.property("selectedApp").toMap();
        QCOMPARE(details.value(QStringLiteral("name")).toString(), expected);
        for (int row = 0; row < state.appList()->rowCount(); ++row) {
            const QModelIndex index = state.appList()->index(row, 0);
            QCOMPARE(index.data(AppListModel::SelectedRole).toBool(),
                     index.data(AppListModel::NameRole).toString() == expected);
        }
    }

    // Totals are in decimal megabytes: 2,000,000 + 500,000 + 250,000 bytes is 2.75, and unchecking
    // the 500,000 part leaves 2.25. Unchecked parts stay listed in selectedAppParts with checked
    // false; only partsToRemove and the total drop them.
    void uncheckedPartsStay()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        const InstalledApp a = withParts(app(QStringLiteral("Kiwi"), 2'000'000), {500'000, 250'000});
        state.setApps({a});
        QCOMPARE(state.removalMB(), 2.75);
        QSignalSpy panel(&state, &AppState::selectedAppChanged);
        state.setAppPartChecked(a.parts.at(1).url, false);
        QCOMPARE(panel.size(), 1);
        QCOMPARE(state.partsToRemove(a), (QList<AppPart>{a.parts.at(0), a.parts.at(2)}));
        QCOMPARE(state.removalMB(), 2.25);
        const QVariantList rows = state.property("selectedAppParts").toList();
        QCOMPARE(rows.size(), 3);
        QVERIFY(!rows.at(1).toMap().value(QStringLiteral("checked")).toBool());
        QVERIFY(rows.at(2).toMap().value(QStringLiteral("isLast")).toBool());
        QCOMPARE(state.property("selectedApp").toMap().value(QStringLiteral("actionTitle")).toString(),
                 QStringLiteral("Uninstall Completely"));

        // With every part unchecked, nothing is left to remove, the title reads "Remove Leftovers"
        // and canRemove is false.
        for (const AppPart &part : a.parts)
            state.setAppPartChecked(part.url, false);
        QVERIFY(state.partsToRemove(a).isEmpty());
        QCOMPARE(state.removalMB(), 0.0);
        const QVariantMap details = state.property("selectedApp").toMap();
        QCOMPARE(details.value(QStringLiteral("actionTitle")).toString(), QStringLiteral("Remove Leftovers"));
        QVERIFY(!details.value(QStringLiteral("canRemove")).toBool());
    }

    // The line joins version and used text with " · ", and the version string is shown as given,
    // even a dash.
    void detailsLine_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("lastUsed");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opened") << std::optional(now.addDays(-3)) << QStringLiteral("2.4.1")
                                << QStringLiteral("Version 2.4.1 · Opened 3 days ago");
        QTest::newRow("never") << std::optional<QDateTime>() << QStringLiteral("—")
                               << QStringLiteral("Version — · Never opened");
    }

    void detailsLine()
    {
        QFETCH(std::optional<QDateTime>, lastUsed);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        InstalledApp a = app(QStringLiteral("Kiwi"), 1, lastUsed);
        a.version = version;
        QCOMPARE(appDetails(a, {}, now).value(QStringLiteral("detailsText")).toString(), expected);
    }

    // Access granted while the uninstaller is on screen scans it again at
    // once; elsewhere it only forgets the time, for the next visit.
    void grantingAccessRescansTheUninstallerInView_data()
    {
        QTest::addColumn<SidebarItem>("selection");
        QTest::addColumn<bool>("scans");
        QTest::newRow("uninstaller") << SidebarItem::uninstaller << true;
        QTest::newRow("overview") << SidebarItem::overview << false;
        QTest::newRow("storage") << SidebarItem::storage << false;
    }

    void grantingAccessRescansTheUninstallerInView()
    {
        QFETCH(SidebarItem, selection);
        QFETCH(bool, scans);
        StateFixture fixture;
        // Access starts denied so the grant below is a real change.
        fixture.access = PermissionStatus::denied;
        // Folder measuring is stubbed to return 0 without touching the disk.
        fixture.scanners.measureFolders = [](const QStringList &, std::stop_token) { return qint64(0); };
        GatedApps fake({app(QStringLiteral("One"))});
        fake.install(fixture.scanners);
        AppState &state = fixture.state();
        state.setAppsScannedAt(state.now());
        state.setSelection(selection);
        state.setFullDiskAccess(PermissionStatus::granted);
        // The grant clears the scan time in every case; only the uninstaller view starts a new
        // scan at once.
        QVERIFY(!state.appsScannedAt());
        QCOMPARE(*fake.listings, scans ? 1 : 0);
        QCOMPARE(state.isScanningApps(), scans);
        // Opening the gate lets a started scan finish before the test ends.
        fake.gates.first()->open();
        QTRY_VERIFY(!state.isScanningApps());
    }
};

QTEST_GUILESS_MAIN(TestAppList)
#include "tst_applist.moc"
