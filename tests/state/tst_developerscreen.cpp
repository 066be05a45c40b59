/*
 * Tests the developer-files screen in two layers. The first layer covers the pure helpers that
 * word counts, labels and footer notes, gate the two sweep buttons, pick the list state and turn
 * sections into card maps; it uses data rows and direct comparisons. The second layer drives
 * AppState through a StateFixture. GatedScanners fakes hold the developer scan open until `open`
 * is called, so a test can watch the scanning state, count scanner calls and only then let results
 * land. Sweeps run against real files written into the fixture home and are checked through the
 * history and the remaining items.
 */
#include "model/Formatters.h"
#include "state/DeveloperTexts.h"
#include "state/SweepReview.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

using Fakes = GatedScanners;

// Builds a DevSection whose id and name are both `id`, taking the items by move; icon and subtitle
// stay at their defaults unless a test sets them.
DevSection section(const QString &id, QList<CleanupItem> items)
{
    DevSection s;
    s.id = id;
    s.name = id;
    s.items = std::move(items);
    return s;
}

} // namespace

class TestDeveloperScreen : public QObject
{
    Q_OBJECT
private slots:
    // Only a count of exactly one takes the singular; zero falls in with the plural like two and
    // eleven.
    void counts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none takes the plural") << 0 << "0 items";
        QTest::newRow("one") << 1 << "1 item";
        QTest::newRow("two") << 2 << "2 items";
        QTest::newRow("eleven") << 11 << "11 items";
    }
    void counts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(itemCountText(count), text);
    }

    // Zero megabytes never reads as zero: both texts floor at "1 KB". 2400 MB reads as "2.4 GB",
    // so a thousand megabytes make a gigabyte in these texts.
    void words_data()
    {
        QTest::addColumn<double>("safeMB");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("summary");
        QTest::newRow("nothing reads the least size")
            << 0.0 << QStringLiteral("Sweep All Safe Items · 1 KB")
            << QStringLiteral("of developer files. 1 KB of it rebuilds itself or downloads again when a project needs it.");
        QTest::newRow("gigabytes")
            << 2400.0 << QStringLiteral("Sweep All Safe Items · 2.4 GB")
            << QStringLiteral("of developer files. 2.4 GB of it rebuilds itself or downloads again when a project needs it.");
    }
    void words()
    {
        QFETCH(double, safeMB);
        QFETCH(QString, label);
        QFETCH(QString, summary);
        QCOMPARE(devSweepAllLabel(safeMB), label);
        QCOMPARE(devSummaryText(safeMB), summary);
    }

    // With no message, the footer shows the fixed pre-selection note; a given message replaces it
    // word for word. The remove label follows the trash setting.
    void footerWords()
    {
        QCOMPARE(devFooterNote(std::nullopt), QStringLiteral("Archives and anything used today are never pre-selected."));
        QCOMPARE(devFooterNote(QStringLiteral("Nothing could be removed.")), QStringLiteral("Nothing could be removed."));
        QCOMPARE(devRemoveLabel(true), QStringLiteral("Move Selected to Trash"));
        QCOMPARE(devRemoveLabel(false), QStringLiteral("Delete Selected"));
    }

    // Sweep-all needs a safe size above zero, and sweep-selected needs at least one ticked item.
    // Either one stays off during a sweep, as the last row shows with 5 MB and 2 ticked. The
    // second row shows that ticked review items enable sweep-selected even when no safe bytes
    // exist.
    void buttons_data()
    {
        QTest::addColumn<double>("safeMB");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("sweeping");
        QTest::addColumn<bool>("allSafe");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("nothing found") << 0.0 << 0 << false << false << false;
        QTest::newRow("only review items, one ticked") << 0.0 << 1 << false << false << true;
        QTest::newRow("safe items ticked") << 5.0 << 2 << false << true << true;
        QTest::newRow("while sweeping") << 5.0 << 2 << true << false << false;
    }
    void buttons()
    {
        QFETCH(double, safeMB);
        QFETCH(int, selected);
        QFETCH(bool, sweeping);
        QFETCH(bool, allSafe);
        QFETCH(bool, ticked);
        QCOMPARE(canSweepAllSafe(safeMB, sweeping), allSafe);
        QCOMPARE(canSweepSelected(selected, sweeping), ticked);
    }

    // A null list means no scan has finished yet, which reads as "looking". An empty list differs
    // from that, and any section at all gives "sections".
    void listStates()
    {
        QCOMPARE(devListState(std::nullopt), DevListState::looking);
        QCOMPARE(devListState(QList<DevSection>{}), DevListState::empty);
        QCOMPARE(devListState(QList<DevSection>{section("dd", {cleanupItem("a", 1)})}), DevListState::sections);
    }

    // The cards carry every column a row shows, sized like the footer.
    void cardsWordTheSections()
    {
        // A regenerating item of 26,400,000 bytes with every display field filled, so the test can
        // check that each field reaches its row.
        CleanupItem derived = cleanupItem("dd:Weather", 26'400'000, Safety::regenerates);
        derived.name = QStringLiteral("Weather");
        derived.location = QStringLiteral("~/Library/Developer/Xcode/DerivedData/Weather-bx");
        derived.lastUsed = QStringLiteral("Built today");
        derived.revealURL = QStringLiteral("/home/ann/Library/Developer/Xcode/DerivedData/Weather-bx");
        // Without a reveal URL, the row's revealPath comes out as an empty string rather than
        // being absent, as the last check shows.
        CleanupItem runtime = cleanupItem("sim:18.2", 8'321'499'136, Safety::review);
        runtime.revealURL.reset();
        DevSection dd = section("dd", {derived, cleanupItem("dd:Tidbits", 600)});
        dd.icon = QStringLiteral("hammer");
        dd.subtitle = QStringLiteral("Build files.");

        // The card's size sums its items: 26,400,000 + 600 bytes = 26.4006 MB, formatted with
        // megabytesText. Each row formats only its own item: 600 bytes reads "1 KB", and
        // 8,321,499,136 reads "8.3 GB".
        const QVariantList cards = devSectionCards({dd, section("sim", {runtime})});
        QCOMPARE(cards.size(), 2);
        const QVariantMap first = cards.at(0).toMap();
        QCOMPARE(first.value("id").toString(), QStringLiteral("dd"));
        QCOMPARE(first.value("icon").toString(), QStringLiteral("hammer"));
        QCOMPARE(first.value("subtitle").toString(), QStringLiteral("Build files."));
        QCOMPARE(first.value("sizeText").toString(), megabytesText(26.4 + 0.0006));
        const QVariantList rows = first.value("rows").toList();
        QCOMPARE(rows.size(), 2);
        const QVariantMap row = rows.at(0).toMap();
        QCOMPARE(row.value("id").toString(), QStringLiteral("dd:Weather"));
        QCOMPARE(row.value("name").toString(), QStringLiteral("Weather"));
        QCOMPARE(row.value("location").toString(), derived.location);
        QCOMPARE(row.value("lastUsed").toString(), QStringLiteral("Built today"));
        QCOMPARE(row.value("sizeText").toString(), QStringLiteral("26 MB"));
        QCOMPARE(row.value("safety").toInt(), int(Safety::regenerates));
        QCOMPARE(row.value("revealPath").toString(), *derived.revealURL);
        QCOMPARE(rows.at(1).toMap().value("sizeText").toString(), QStringLiteral("1 KB"));
        const QVariantMap sim = cards.at(1).toMap().value("rows").toList().at(0).toMap();
        QCOMPARE(sim.value("sizeText").toString(), QStringLiteral("8.3 GB"));
        QCOMPARE(sim.value("revealPath").toString(), QString());
    }

    // Showing the screen scans only while no sections are known; a second
    // visit during that scan waits for it instead of starting another.
    void showingTheScreenScansOnce()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        // One safe item "a" and one review item "b", so the test can check which of them the
        // finished scan pre-selects.
        fakes->setSections({section("dd", {cleanupItem("a", 3'000'000), cleanupItem("b", 1'000, Safety::review)})});
        AppState &state = fixture.state();
        QCOMPARE(state.devListStateText(), QStringLiteral("looking"));
        state.showDeveloperFiles();
        QVERIFY(state.isScanningDeveloper());
        // A second show while the scan is running must join it. The 30 ms wait gives a wrongly
        // started second scan time to reach the fake before the call count is read.
        state.showDeveloperFiles();
        QTest::qWait(30);
        QCOMPARE(fakes->calls(Fakes::developer), 1);

        // Releases the gated scan so that its sections land.
        fakes->open(Fakes::developer);
        QTRY_VERIFY(!state.isScanningDeveloper());
        QCOMPARE(state.devListStateText(), QStringLiteral("sections"));
        // Only the safe item is ticked after the scan; the review item is left for the user.
        QCOMPARE(state.devSelection(), (QSet<QString>{"a"}));
        // Once sections are known, showing the screen again starts no scan, and the count stays at
        // 1.
        state.showDeveloperFiles();
        QVERIFY(!state.isScanningDeveloper());
        QCOMPARE(fakes->calls(Fakes::developer), 1);
    }

    // A tick flips one item and the footer's figures follow at once.
    void toggleChangesTheFooter()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        // 3,000,000 + 2,000,000 bytes, both ticked, give "5 MB"; unticking "a" leaves "2 MB".
        state.setDevSections(QList<DevSection>{section("dd", {cleanupItem("a", 3'000'000), cleanupItem("b", 2'000'000)})});
        state.setDevSelection({"a", "b"});
        // Toggling must emit devSweepAbilityChanged so that the buttons re-check their state; the
        // spy counts the emissions.
        QSignalSpy ability(&state, &AppState::devSweepAbilityChanged);
        QCOMPARE(state.devSelectedCountText(), QStringLiteral("2 items"));
        QCOMPARE(state.devSelectedSizeText(), QStringLiteral("5 MB"));

        state.toggleDevItem("a");
        QCOMPARE(state.devSelectedCountText(), QStringLiteral("1 item"));
        QCOMPARE(state.devSelectedSizeText(), QStringLiteral("2 MB"));
        QVERIFY(ability.count() > 0);
        state.toggleDevItem("b");
        QCOMPARE(state.devSelectedCountText(), QStringLiteral("0 items"));
        QVERIFY(!state.canSweepSelectedDevItems());
        // A toggle adds the item back as well as removing it.
        state.toggleDevItem("a");
        QCOMPARE(state.devSelection(), (QSet<QString>{"a"}));
    }

    // Both buttons sweep as "Developer sweep", with the items of the moment.
    void sweepsCarryTheirLabel_data()
    {
        // The selection holds only "review", so sweep-all must take the safe item and ignore the
        // ticks, while sweep-selected takes only the ticked review item.
        QTest::addColumn<bool>("allSafe");
        QTest::addColumn<QStringList>("swept");
        QTest::newRow("all safe items") << true << QStringList{"safe"};
        QTest::newRow("the ticked items") << false << QStringList{"review"};
    }
    void sweepsCarryTheirLabel()
    {
        QFETCH(bool, allSafe);
        QFETCH(QStringList, swept);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        // Items backed by real files under the fixture home; the review item sits under the
        // Archives folder.
        const CleanupItem safe = trashItem("safe", {home.writeFile(home.homePath("Library/Developer/a"), 30'000)});
        const CleanupItem review = trashItem(
            "review", {home.writeFile(home.homePath("Library/Developer/Xcode/Archives/b"), 20'000)}, Safety::review);
        AppState &state = fixture.state();
        state.setDevSections(QList<DevSection>{section("dd", {safe}), section("arc", {review})});
        state.setDevSelection({"review"});
        // The developer page is selected before the sweep so the test can check which page the
        // sidebar reports afterwards.
        state.setSelection(SidebarItem::developer);

        allSafe ? state.sweepAllSafeDevItems() : state.sweepSelectedDevItems();
        // The sweep runs asynchronously. While it runs, both developer buttons report disabled;
        // QTRY_VERIFY then polls until it ends.
        QVERIFY(state.isSweeping());
        QVERIFY(!state.canSweepAllSafeDevItems());
        QVERIFY(!state.canSweepSelectedDevItems());
        QTRY_VERIFY(!state.isSweeping());

        // Either button leaves exactly one history entry, and its summary starts with the
        // "Developer sweep" prefix.
        QCOMPARE(state.history().size(), 1);
        QVERIFY(state.history().first().summary.startsWith(QStringLiteral("Developer sweep · ")));
        for (const QString &id : swept)
            QVERIFY(!idsOf(state.allDevItems()).contains(id));
        QCOMPARE(state.allDevItems().size(), 1);
        // After the sweep, selectionOrOverview gives the overview even though the developer page
        // was selected before.
        QCOMPARE(state.selectionOrOverview(), SidebarItem::overview);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDeveloperScreen)
#include "tst_developerscreen.moc"
