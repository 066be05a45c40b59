/*
 * Checks how AppState runs a sweep and reports it, and how it opens the Trash and words the
 * last-swept date. Each test builds a StateFixture whose FixtureHome holds real files, wraps paths
 * in trash or command items, loads them into one of the state's lists, then starts a sweep on some
 * road and waits for it to finish. It then compares what is left on disk and in the lists, the
 * freed figure, the history entry and saved history, the sentence on the card and the contents of
 * the Trash. The fixture's removal double can fail chosen paths or run hooks before or around each
 * move. Tests that need tmpfs or bind mounts depend on a private mount namespace entered once in
 * initTestCase, and skip without it.
 */
#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "scan/CrumbsScanner.h"
#include "statesupport/Gate.h"
#include "statesupport/MountRace.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <sys/mount.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Set once by initTestCase; the mount tests read it and skip when the namespace could not be
// entered.
bool g_privateMounts = false;

// Starts the sweep and then spins the event loop until isSweeping() drops, so every check after it
// sees the finished sweep. If the wait times out, QTRY_VERIFY records the failure and returns from
// this helper only.
void sweepAndWait(AppState &state, const QList<CleanupItem> &items,
                  const std::optional<QString> &label = std::nullopt)
{
    state.sweepSelected(items, label);
    QTRY_VERIFY(!state.isSweeping());
}

// What the card says when the one folder swept was no longer the one found.
std::optional<QString> changedSentence(const QString &name, bool toTrash)
{
    // Two-argument arg fills %1 with the name and %2 with the mode's verb. For example,
    // ("com.baz", true) gives "…“com.baz” couldn’t be moved to the Trash. It changed after the
    // scan, so it was left alone."
    return QStringLiteral("Nothing could be removed. \u201C%1\u201D couldn\u2019t be %2. It changed after the scan, so "
                          "it was left alone.")
        .arg(name, toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"));
}

// Collects the ids of the items, so duplicates collapse; tests use it to compare a scan's result
// and to select every loaded item.
QSet<QString> ids(const QList<CleanupItem> &items)
{
    QSet<QString> set;
    for (const CleanupItem &item : items)
        set.insert(item.id);
    return set;
}

// Removes the parts of `items` on `road`; what the uninstaller's banner or
// the large files' footer then reads (empty on the other roads).
QString removeOnRoad(AppState &state, const QString &road, const QList<CleanupItem> &items)
{
    // Flattens the parts of all items into one list of paths, keeping their order, for the roads
    // that take paths rather than items.
    QStringList paths;
    for (const CleanupItem &item : items)
        for (const CleanupPart &part : item.action.parts)
            paths.append(part.url);
    // Uninstaller road: wraps the paths in a fake installed app. paths.first() needs at least one
    // part. The app's url is a sibling of the first part; for example, ".../Caches/com.race" with
    // "/../Kiwi.app" cleans to ".../Caches/Kiwi.app".
    if (road == QLatin1String("uninstaller")) {
        InstalledApp app;
        app.url = QDir::cleanPath(paths.first() + QStringLiteral("/../Kiwi.app"));
        app.name = QStringLiteral("Kiwi");
        for (const QString &path : paths)
            app.parts.append({QStringLiteral("Caches"), path, FixtureHome::allocated(path), false, identityAt(path)});
        state.setApps({app});
        state.uninstallSelectedApp(app);
        // Waits up to 20 s. A timeout returns a marker text rather than failing here, so the
        // caller's endsWith check fails and prints it.
        if (!QTest::qWaitFor([&] { return !state.isUninstalling(); }, 20'000))
            return QStringLiteral("still uninstalling");
        // Reads the "sentence" key of the result map; if the key is missing, this gives an empty
        // string.
        return state.uninstallResultValue().toMap().value(QStringLiteral("sentence")).toString();
    }
    if (road == QLatin1String("large files")) {
        // Large-files road: lists the paths as found files, sets the minimum to 0 MB so the small
        // fixture files are not held back by it, and selects every path before trashing.
        state.setFiles(largeFilesAt(paths));
        state.setFileMinMB(0);
        state.setFileSelection(QSet<QString>(paths.begin(), paths.end()));
        state.trashSelectedFiles();
        if (!QTest::qWaitFor([&] { return !state.isTrashingFiles(); }, 20'000))
            return QStringLiteral("still removing");
        return state.fileResultNoteText();
    }
    // The other roads go through sweepOnRoad and have no single banner text, so the empty string
    // is returned.
    sweepOnRoad(state, road, items);
    return {};
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data adds the rows that its namesake
// runs once each.
class TestSweepRun : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test slot, so g_privateMounts is known before any mount test reads it.
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    void sweepToTheTrashRecordsAndShowsSuccess()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const CleanupItem caches = trashItem("caches", {home.writeFile(home.homePath("Library/Caches/a/blob"), 40'000),
                                                        home.writeFile(home.homePath("Library/Caches/b"), 20'000)});
        const CleanupItem logs = trashItem("logs", {home.writeFile(home.homePath("Library/Logs/x.log"), 8'000)});
        // A review-safety item in the leftovers list. It is selected, but it is not passed to the
        // sweep below.
        const CleanupItem mail = trashItem("mail", {home.writeFile(home.homePath("Library/Mail"), 1'000)}, Safety::review);
        AppState &state = fixture.state();
        state.setCrumbItems({caches, logs});
        state.setLeftoverItems({mail});
        state.setSweepSelection({"caches", "logs", "mail"});
        state.setSelection(SidebarItem::sweep);
        // The disk reading the fixture hands back afterwards; the check on disk().freeBytes
        // expects its second figure, so the disk is read again after the sweep.
        fixture.volume = StateFixture::volumeReading(500'000'000'000, 123'000'000'000);

        // As a screen calls it, with the items as QML holds them.
        QVERIFY(QMetaObject::invokeMethod(&state, "sweepSelected", Q_ARG(QVariantList, toVariantList(QList{caches, logs})),
                                          Q_ARG(QString, QString())));
        QTRY_VERIFY(!state.isSweeping());
        // Nothing changed since these items were made, so what left the disk equals their measured
        // bytes: the three parts of the two swept items.
        const qint64 freed = caches.bytes + logs.bytes;
        QCOMPARE(state.crumbItems(), QList<CleanupItem>());
        // Only the swept items leave their lists; mail stays in the leftovers list and stays
        // selected.
        QCOMPARE(state.leftoverItems(), QList<CleanupItem>{mail});
        QCOMPARE(state.sweepSelection(), QSet<QString>{"mail"});
        QCOMPARE(state.freedMB(), double(freed) / 1e6);
        QVERIFY(state.sweptToTrash());
        // A successful sweep moves the window to the overview and sets the scan phase to success.
        QCOMPARE(state.selectionOrOverview(), SidebarItem::overview);
        QCOMPARE(state.scanPhase(), ScanPhase::success);
        QCOMPARE(state.lastSweptAt(), std::optional(fixture.home.now()));
        QCOMPARE(state.disk().freeBytes, 123'000'000'000);
        QCOMPARE(state.sweepProblem(), std::nullopt);

        QCOMPARE(state.history().size(), 1);
        const HistoryEntry entry = state.history().first();
        // The summary counts items, not parts: two items holding three parts read "2 items · "
        // followed by the freed size.
        QCOMPARE(entry.summary, QStringLiteral("2 items \u00B7 ") + megabytesText(double(freed) / 1e6));
        // The trashed map has one entry per part, keyed by the original path, with the path in the
        // Trash as its value; each key is gone and each value exists.
        QCOMPARE(entry.trashed.size(), 3);
        for (auto it = entry.trashed.begin(); it != entry.trashed.end(); ++it) {
            QVERIFY(!exists(it.key()));
            QVERIFY(exists(it.value()));
            QVERIFY(it.value().startsWith(fixture.removal->trashFilesFolder() + QLatin1Char('/')));
        }
        QCOMPARE(fixture.removal->trashCalls().size(), 1);  // one removal for every part
        // What was saved must equal the history in memory, so the entry is persisted as soon as it
        // is recorded.
        QCOMPARE(fixture.savedHistory(), state.history());
    }

    // A part that is a link to a folder: the link goes, the folder stays whole.
    void aLinkPartGoesAsTheLink_data()
    {
        // Adds the rows that set toTrash, so the case runs once in each removal mode.
        addRemovalModeRows();
    }
    void aLinkPartGoesAsTheLink()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString target = home.makeFolder(home.homePath("Projects/DerivedData"));
        home.writeFile(target + "/Build/app.o", 30'000);
        // The link in Library/Developer points at the real folder in Projects, whose Build/app.o
        // must survive.
        const QString link = home.makeSymlink(home.homePath("Library/Developer/DerivedData"), target);
        // A short link has no blocks of its own; the file makes the sweep free something.
        const QString log = home.writeFile(home.homePath("Library/Developer/Logs/build.log"), 6'000);
        const CleanupItem derived = trashItem("derived", {link, log});
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        // A single developer section holding the one item, with its selection set to that item.
        state.setDevSections(QList<DevSection>{{"xcode", "Xcode", "hammer", "", {derived}}});
        state.setDevSelection({"derived"});

        // The label replaces the item count at the start of the summary, as the check on
        // "Developer sweep · " shows.
        sweepAndWait(state, {derived}, QStringLiteral("Developer sweep"));
        QVERIFY(!exists(link));
        QCOMPARE(folderEntries(target + "/Build"), QStringList{"app.o"});
        // The emptied section list reads as an empty list, not as nullopt.
        QCOMPARE(state.devSections(), std::optional(QList<DevSection>()));
        QVERIFY(state.devSelection().isEmpty());
        // Delete mode records no trash entries; Trash mode records at least one.
        QCOMPARE(state.history().first().trashed.isEmpty(), !toTrash);
        QVERIFY(state.history().first().summary.startsWith(QStringLiteral("Developer sweep \u00B7 ")));
        QCOMPARE(state.sweptToTrash(), toTrash);
    }

    // A browser's cache that is a link into a folder of the home: the sweep
    // takes the link alone, what it points to stays whole, and the freed
    // figure is the link's own.
    void aLinkedCacheGoesAsTheLinkAlone_data()
    {
        addRemovalModeRows();
    }
    void aLinkedCacheGoesAsTheLinkAlone()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString target = home.homePath("Documents/cache-elsewhere");
        home.writeFile(target + "/Default/blob", 2'000'000);
        home.writeFile(target + "/index", 300'000);
        const QString link = makeBulkySymlink(home.homePath("Library/Caches/Google/Chrome"), target);
        // A scan of this home finds only the browsers item, and it measures the link itself, not
        // the 2.3 MB behind it.
        const QList<CleanupItem> found = scanCrumbs(home.environment(), {});
        QCOMPARE(ids(found), QSet<QString>{"browsers"});
        const qint64 linkBytes = FixtureHome::allocated(link);
        QCOMPARE(found.first().bytes, linkBytes);
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setCrumbItems(found);
        state.setSweepSelection({"browsers"});

        sweepAndWait(state, found);
        QVERIFY(!exists(link));
        // The target folder keeps both of its entries, so only the link was removed.
        QCOMPARE(folderEntries(target), (QStringList{"Default", "index"}));
        QCOMPARE(state.freedMB(), double(linkBytes) / 1e6);
        QCOMPARE(state.crumbItems(), QList<CleanupItem>());
        const TrashMap trashed = state.history().first().trashed;
        // In Trash mode the only key is the link; delete mode leaves the map empty.
        QCOMPARE(trashed.keys(), toTrash ? QStringList{link} : QStringList());
        // What reached the Trash is still a link, not a copy of the folder behind it.
        for (const QString &inTrash : trashed.values())
            QVERIFY(isSymlink(inTrash));
    }

    // "Freed" is what each removal took off the disk just then, never what
    // the scan measured.
    void freedIsWhatLeftTheDisk_data()
    {
        // Each row picks how the measured figure and the real one part ways: a link measured
        // through its target, a part deleted before the sweep, or a part grown after measuring.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a part measured through its link") << "link";
        QTest::newRow("a part already gone") << "gone";
        QTest::newRow("a part that grew since the scan") << "grew";
    }
    void freedIsWhatLeftTheDisk()
    {
        QFETCH(QString, kind);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString kept = home.writeFile(home.homePath("Library/Caches/kept.bin"), 40'000);
        const QString other = home.homePath("Library/Caches/other");
        CleanupItem item;
        qint64 freed = 0;
        if (kind == "link") {
            const QString folder = home.homePath("Documents/elsewhere");
            // A 5 MB blob behind the link, so a figure taken through the link is far from the
            // link's own size.
            const QString blob = home.writeFile(folder + "/blob", 5'000'000);
            makeBulkySymlink(other, folder);
            QVERIFY(FixtureHome::allocated(other) > 0);
            item = trashItem("x", {other, kept});
            // As a scan that measured the link's target would have made it.
            item.action.parts[0].bytes = FixtureHome::allocated(blob);
            freed = FixtureHome::allocated(other) + FixtureHome::allocated(kept);
        } else if (kind == "gone") {
            // Written, so a size is measured, then removed, so the sweep frees only kept's
            // allocation.
            item = trashItem("x", {home.writeFile(other, 90'000), kept});
            QVERIFY(QFile::remove(other));
            freed = FixtureHome::allocated(kept);
        } else {
            item = trashItem("x", {home.writeFile(other, 10'000), kept});
            QFile file(other);
            QVERIFY(file.open(QIODevice::Append));
            // Appends 300,000 bytes after the part's size was measured, so what leaves the disk is
            // the grown file's allocation.
            QVERIFY(file.write(QByteArray(300'000, 'x')) == 300'000);
            file.close();
            freed = FixtureHome::allocated(other) + FixtureHome::allocated(kept);
        }
        // Recomputes the item's total from its parts, so it reflects the changed part figure in
        // the link row.
        item.bytes = item.action.partsBytes();
        // Guards the case itself: if the measured total equalled the real figure, the freed check
        // could not tell them apart.
        QVERIFY(item.bytes != freed);
        AppState &state = fixture.state();
        state.setCrumbItems({item});
        state.setSweepSelection({"x"});

        sweepAndWait(state, {item});
        QVERIFY(!exists(other) && !exists(kept));
        QCOMPARE(state.freedMB(), double(freed) / 1e6);
        // The history summary uses the same real figure as freedMB.
        QCOMPARE(state.history().first().summary, QStringLiteral("1 item \u00B7 ") + megabytesText(double(freed) / 1e6));
        if (kind == "link")
            QCOMPARE(folderEntries(home.homePath("Documents/elsewhere")), QStringList{"blob"});
    }

    // One part that cannot go: one failure, the item keeps that part and
    // its size, stays selected, and the other part and item are gone.
    void anUnmovablePartStays_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<bool>("otherItem");
        QTest::addColumn<QString>("sentence");
        // The other part went, so something left the disk: never "Nothing could be removed".
        const QString some = QStringLiteral("1 item couldn\u2019t be removed. They may be in use.");
        // Rows cross a real immutable flag or a failure injected through the removal double with
        // both modes, with and without a second item.
        QTest::newRow("immutable, Trash") << "immutable" << true << true << some;
        QTest::newRow("immutable, delete") << "immutable" << false << true << some;
        QTest::newRow("injected, Trash") << "injected" << true << true << some;
        QTest::newRow("injected, delete, nothing else") << "injected" << false << false << some;
        QTest::newRow("injected, Trash, nothing else") << "injected" << true << false << some;
    }
    void anUnmovablePartStays()
    {
        QFETCH(QString, fault);
        QFETCH(bool, toTrash);
        QFETCH(bool, otherItem);
        QFETCH(QString, sentence);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString locked = home.writeFile(home.homePath("Library/Caches/locked/in-use.db"), 30'000);
        const QString loose = home.writeFile(home.homePath("Library/Caches/loose.bin"), 12'000);
        const CleanupItem caches = trashItem("caches", {locked, loose});
        const CleanupItem logs = trashItem("logs", {home.writeFile(home.homePath("Library/Logs/a.log"), 4'000)});
        std::optional<ImmutableFlag> flag;
        if (fault == QLatin1String("immutable")) {
            // Sets the flag on the folder holding locked; if it cannot be set, the row is skipped.
            flag.emplace(home.homePath("Library/Caches/locked"));
            if (!flag->isSet())
                QSKIP("the immutable flag needs root and a file system that has it");
        } else {
            // The double fails the move or delete of locked alone; loose and logs go normally.
            fixture.removal->failFor({locked});
        }
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        const QList<CleanupItem> items = otherItem ? QList<CleanupItem>{caches, logs} : QList<CleanupItem>{caches};
        state.setCrumbItems(items);
        // Selects every loaded item, so the remaining selection shows which ids survive.
        state.setSweepSelection(ids(items));

        sweepAndWait(state, items);
        QCOMPARE(state.sweepProblem(), std::optional(sentence));
        QVERIFY(exists(locked));
        QVERIFY(!exists(loose));
        QCOMPARE(state.crumbItems().size(), 1);
        const CleanupItem left = state.crumbItems().first();
        // The item shrinks to its failing part only; loose is dropped from it.
        QCOMPARE(left.action.parts, QList<CleanupPart>{caches.action.parts.first()});
        // The item's size is re-read from disk as locked's allocation, not taken from the scan
        // total.
        QCOMPARE(left.bytes, FixtureHome::allocated(locked));
        QCOMPARE(state.sweepSelection(), QSet<QString>{"caches"});
        // Freed counts loose's measured bytes, plus logs' bytes when that item was swept; locked
        // adds nothing.
        const qint64 freed = caches.action.parts.at(1).bytes + (otherItem ? logs.bytes : 0);
        QCOMPARE(state.freedMB(), double(freed) / 1e6);
        QCOMPARE(state.history().size(), 1);  // what went can be put back, though no item went whole
        QCOMPARE(state.history().first().trashed.contains(locked), false);
        // loose has a Trash entry only in Trash mode; locked never has one.
        QCOMPARE(state.history().first().trashed.contains(loose), toTrash);
        QVERIFY(state.history().first().summary.startsWith(QStringLiteral("1 item \u00B7 ")));
    }

    // A sweep that frees nothing: whatever it removed leaves the lists and is
    // dated and recorded; the page stays, and nothing recorded when nothing went.
    void aSweepThatFreesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("recorded");
        // Items already gone leave the lists, but nothing left the disk: no
        // date, no entry. A tool's command that succeeded did its own removing.
        QTest::newRow("files already gone") << "gone" << true << false;
        QTest::newRow("command with nothing to count") << "empty command" << true << true;
        QTest::newRow("failing command") << "failing command" << false << false;
    }
    void aSweepThatFreesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QFETCH(bool, recorded);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        CleanupItem item;
        if (kind == "gone") {
            const QString path = home.writeFile(home.homePath("Downloads/old.dmg"), 50'000);
            item = trashItem("x", {path});
            // The file is deleted after the item is made, so the sweep finds nothing to remove.
            QVERIFY(QFile::remove(path));
        } else {
            // A command item that declares 0 bytes, run by a script exiting 0 or 3; only exit 0
            // counts as removed.
            item = commandItem("x", home.makeTool(home.rootPath("bin/tool"), removed ? "exit 0" : "exit 3"), 0);
        }
        AppState &state = fixture.state();
        state.setDownloadItems({item});
        state.setSweepSelection({"x"});
        state.setSelection(SidebarItem::sweep);

        sweepAndWait(state, {item});
        QCOMPARE(state.downloadItems().isEmpty(), removed);
        QCOMPARE(state.sweepSelection().isEmpty(), removed);
        // A sweep is dated and recorded only in the row where the command succeeded.
        QCOMPARE(state.lastSweptAt(), recorded ? std::optional(home.now()) : std::nullopt);
        QCOMPARE(state.history().size(), recorded ? 1 : 0);
        QCOMPARE(fixture.savedHistory().size(), recorded ? 1 : 0);
        if (recorded) {
            // The summary text is checked as written, even though freedMB reads 0.
            QCOMPARE(state.history().first().summary, QStringLiteral("1 item \u00B7 1 KB"));
            QVERIFY(state.history().first().trashed.isEmpty());
        }
        if (removed) {
            QCOMPARE(state.sweepProblem(), std::nullopt);
        } else {
            QVERIFY(state.sweepProblem().has_value());
        }
        // None of these sweeps moves the window off the sweep page or sets the success phase.
        QCOMPARE(state.selectionOrOverview(), SidebarItem::sweep);
        QVERIFY(state.scanPhase() != ScanPhase::success);
        QCOMPARE(state.freedMB(), 0.0);
    }

    // Every road that sweeps: items whose files were all gone before the
    // sweep leave the lists without dating or recording a sweep.
    void aSweepOfGoneItemsIsNoSweep_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("review") << "review";
        QTest::newRow("menu-bar panel") << "panel";
        QTest::newRow("developer files") << "developer";
    }
    void aSweepOfGoneItemsIsNoSweep()
    {
        QFETCH(QString, road);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString earlier = home.writeFile(home.homePath("Library/Caches/a/blob"), 40'000);
        const QString later = home.writeFile(home.homePath("Library/Developer/Xcode/DerivedData/b"), 40'000);
        const QList<CleanupItem> items{trashItem("a", {earlier}), trashItem("b", {later})};
        // Both files are deleted before any road runs, so every item is already gone.
        QVERIFY(QFile::remove(earlier) && QFile::remove(later));
        AppState &state = fixture.state();
        if (road == "developer") {
            DevSection section;
            section.id = "dd";
            section.items = items;
            state.setDevSections(QList<DevSection>{section});
            // This road sweeps the section's items itself; no selection is set.
            state.sweepAllSafeDevItems();
        } else {
            state.setCrumbItems(items);
            state.setSweepSelection({"a", "b"});
            if (road == "panel")
                state.menuBarSweep();
            else
                state.sweepSelected(items, std::nullopt);
        }
        QTRY_VERIFY(!state.isSweeping());
        QVERIFY(state.crumbItems().isEmpty());
        // Both lists are checked on every road, so the case does not depend on which list the road
        // used.
        QVERIFY(state.allDevItems().isEmpty());
        QCOMPARE(state.lastSweptAt(), std::nullopt);
        QVERIFY(state.history().isEmpty());
        QVERIFY(fixture.savedHistory().isEmpty());
        QCOMPARE(state.sweepProblem(), std::nullopt);
        // The panel returns to idle rather than showing a result.
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QVERIFY(state.scanPhase() != ScanPhase::success);
    }

    // The scan found Caches/com.baz; then Caches became a link to a folder
    // outside the home that holds a com.baz of its own. Neither mode may
    // touch the outside one, nor bring any of it into the Trash.
    void aParentSwappedForALinkIsLeftAlone_data()
    {
        addRemovalModeRows();
    }
    void aParentSwappedForALinkIsLeftAlone()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        // Scans first, then replaces Caches with a link to an outside folder holding its own
        // com.baz.
        const SwappedCaches swapped = scanThenSwapCaches(fixture.home);
        QCOMPARE(swapped.found.size(), 1);
        const QList<CleanupItem> &found = swapped.found;
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setCrumbItems(found);

        sweepAndWait(state, found);
        // The outside file keeps its text, and the Trash folder stays empty, in both modes.
        QCOMPARE(fileText(swapped.outside), QByteArray("keep me"));
        QVERIFY(folderEntries(fixture.removal->trashFilesFolder()).isEmpty());
        // The item stays listed unchanged, and nothing is recorded.
        QCOMPARE(state.crumbItems(), found);
        QVERIFY(state.history().isEmpty());
        QCOMPARE(state.sweepProblem(), changedSentence(QStringLiteral("com.baz"), toTrash));
    }

    // The scan found Caches/com.plain; then another program put a new
    // folder in its place. Neither mode touches either folder, and the card
    // says why rather than guessing it in use.
    void aFolderReplacedAfterTheScanIsLeftAloneAndSaysSo_data()
    {
        addRemovalModeRows();
    }
    void aFolderReplacedAfterTheScanIsLeftAloneAndSaysSo()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString part = home.homePath("Library/Caches/com.plain");
        home.writeFile(part + "/blob", 20'000);
        const QList<CleanupItem> found = scanCrumbs(home.environment(), {});
        QCOMPARE(found.size(), 1);
        // Moves the found folder aside, then makes a fresh one at the same path with a file
        // written after the scan.
        QVERIFY(QDir().rename(part, part + ".old"));
        const QString fresh = home.writeText(part + "/new", "written after the scan");
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setCrumbItems(found);

        sweepAndWait(state, found);
        QCOMPARE(fileText(fresh), QByteArray("written after the scan"));
        // The renamed original also keeps its blob, so neither folder was touched.
        QVERIFY(exists(part + ".old/blob"));
        QVERIFY(state.history().isEmpty());
        QCOMPARE(state.sweepProblem(), changedSentence(QStringLiteral("com.plain"), toTrash));
    }

    // A file system mounted on a cache folder is not a cache: the scan
    // neither offers it nor counts what it holds, and a list that still
    // offers it (from an older scan) empties nothing in either mode.
    void aMountPointIsNeitherOfferedNorEmptied_data()
    {
        addRemovalModeRows();
    }
    void aMountPointIsNeitherOfferedNorEmptied()
    {
        QFETCH(bool, toTrash);
        // Mounting tmpfs needs the private namespace; without it the row is skipped.
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString plain = home.writeFile(home.homePath("Library/Caches/com.plain/blob"), 20'000);
        const QString mounted = home.makeFolder(home.homePath("Library/Caches/com.mounted"));
        TmpfsMount mount(mounted);
        QVERIFY(mount.isMounted());
        const QString data = home.writeText(mounted + "/data.bin", "on the mount");
        // A stale item that names the mount point itself as its part, as a list from before the
        // mount would.
        const CleanupItem stale = trashItem("stale", {mounted});

        // The fresh scan offers only com.plain, sized by its own blob; the mounted folder and its
        // data are not counted.
        const QList<CleanupItem> found = scanCrumbs(home.environment(), {});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().action.parts.size(), 1);
        QCOMPARE(found.first().action.parts.first().url, home.homePath("Library/Caches/com.plain"));
        QCOMPARE(found.first().bytes, FixtureHome::allocated(plain));

        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setCrumbItems({stale});
        sweepAndWait(state, {stale});
        QCOMPARE(fileText(data), QByteArray("on the mount"));
        // The stale item stays listed, its data stays on the mount, and no history is recorded.
        QCOMPARE(state.crumbItems(), QList<CleanupItem>{stale});
        QVERIFY(state.history().isEmpty());
    }

    // With the real Trash, on each road that sweeps: a cache folder with a
    // bind mount of outside data inside it stays whole (emptying the Trash
    // would delete that data) and stays offered, while the rest goes.
    void aFolderHoldingAMountStaysOnEveryRoad_data() { addRoadRows(); }
    void aFolderHoldingAMountStaysOnEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a bind mount");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        // Replaces the removal double with the freedesktop Trash rooted in the home's
        // .local/share, so moves and emptying work on real folders.
        fixture.removalService = std::make_shared<FreedesktopTrash>(home.homePath(".local/share"));
        const QString part = home.makeFolder(home.homePath("Library/Caches/com.f"));
        home.writeFile(part + "/blob", 20'000);
        const QString shared = home.makeFolder(home.rootPath("Shared"));
        const QString precious = home.writeText(shared + "/precious", "keep");
        const QString mountPoint = home.makeFolder(part + "/b");
        // Bind-mounts the outside Shared folder onto com.f/b, so com.f holds a mount one level
        // down.
        QVERIFY(::mount(QFile::encodeName(shared).constData(), QFile::encodeName(mountPoint).constData(), nullptr,
                        MS_BIND, nullptr) == 0);
        // The guard detaches the bind mount when the case ends, including an early return from a
        // failed check.
        const auto unbind = qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
        const QString plain = home.writeFile(home.homePath("Library/Caches/com.plain"), 8'000);
        const QList<CleanupItem> items{trashItem("mounted", {part}), trashItem("plain", {plain})};
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);

        sweepOnRoad(state, road, items);
        const QString files = home.homePath(".local/share/Trash/files");
        // Empties the real Trash by deleting recursively: had com.f gone into the Trash, this
        // would have destroyed precious through the mount.
        for (const QString &name : QDir(files).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QDir(files + QLatin1Char('/') + name).removeRecursively();  // as a file manager empties it

        QCOMPARE(fileText(precious), QByteArray("keep"));
        QVERIFY(exists(part + "/blob"));
        QVERIFY(!exists(plain));
        QVERIFY(!state.history().isEmpty());
        // com.f has no Trash entry; the entry that does exist comes from plain going.
        QVERIFY(!state.history().first().trashed.contains(part));
        const QList<CleanupItem> left = itemsOnRoad(state, road);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, QStringLiteral("mounted"));
        // The panel road has no sweep card, so its sentence is checked on every other road only.
        if (road != QLatin1String("panel sweep"))
            QCOMPARE(state.sweepProblem(),
                     std::optional<QString>(QStringLiteral("1 item couldn\u2019t be removed. \u201Ccom.f\u201D couldn\u2019t "
                                                           "be %1. A file system is mounted inside it, so it was left "
                                                           "alone.")
                                                .arg(toTrash ? "moved to the Trash" : "removed")));
    }

    // A folder a mount reached in the Trash, whose place was taken before
    // it could go back, stays there: the window warns on every road, and
    // never says only that everything went to the Trash.
    void aFolderStuckInTheTrashIsTold_data()
    {
        QTest::addColumn<QString>("road");
        // One row per road, including the uninstaller and large files, which report through their
        // own banner or footer.
        for (const char *road : {"sweep", "developer sweep", "panel sweep", "uninstaller", "large files"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }
    void aFolderStuckInTheTrashIsTold()
    {
        QFETCH(QString, road);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString part = home.makeFolder(home.homePath("Library/Caches/com.race"));
        home.writeFile(part + "/sub/blob", 20'000);
        const QString plain = home.writeFile(home.homePath("Library/Caches/com.plain"), 8'000);
        const QList<CleanupItem> items{trashItem("race", {part}), trashItem("plain", {plain})};
        // MountRace is built on the fixture's removal and is checked afterwards with happened().
        const MountRace race(*fixture.removal, part, fixture.removal->trashFilesFolder());
        AppState &state = fixture.state();

        const QString told = removeOnRoad(state, road, items);
        QVERIFY(race.happened());
        // The folder still counts as trashed in history, even though the race happened.
        QVERIFY(state.history().first().trashed.contains(part));
        if (road == QLatin1String("uninstaller") || road == QLatin1String("large files")) {
            // The uninstaller banner and the large-files footer end with the race's warning text.
            QVERIFY2(told.endsWith(race.warning()), qPrintable(told));
        } else if (road == QLatin1String("panel sweep")) {
            QCOMPARE(state.menuBarPhase(), MenuBarPhase::done);
            // The panel finishes as done but carries the warning.
            QCOMPARE(state.menuBarWarning(), race.warning());
        } else {
            QCOMPARE(state.scanPhase(), ScanPhase::success);
            QCOMPARE(state.sweepProblem(), std::optional(race.warning()));
        }
    }

    // Trash mode: a part another program emptied in part while its move
    // failed freed nothing, and the sweep neither celebrates nor records
    // it. An item that reached the Trash while something new was made at
    // its place is told as that, not as one that couldn't be removed.
    void whatTheTrashTookIsWhatIsTold()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString stuck = home.makeFolder(home.homePath("Library/Caches/com.stuck"));
        const QString shrinking = home.writeFile(stuck + "/big", 400'000);
        home.writeFile(stuck + "/small", 1'000);
        const CleanupItem held = trashItem("held", {stuck});
        // The move of stuck fails; the hook below deletes big just before it, so the folder
        // shrinks by 400 KB without the sweep freeing anything.
        fixture.removal->failFor({stuck});
        fixture.removal->setBeforeEach([&](const QString &path) {
            if (path == stuck)
                QFile::remove(shrinking);  // another program, as the move fails
        });
        AppState &state = fixture.state();
        state.setCrumbItems({held});
        sweepAndWait(state, {held});
        QVERIFY(state.scanPhase() != ScanPhase::success);
        // Freed stays 0 and no entry is recorded, even though files left the disk while the move
        // failed.
        QCOMPARE(state.freedMB(), 0.0);
        QVERIFY(state.history().isEmpty());
        QCOMPARE(state.crumbItems(), QList<CleanupItem>{held});
        QCOMPARE(state.sweepProblem(),
                 std::optional(QStringLiteral("Nothing could be removed. It may be in use, or macOS may not allow it.")));

        // The second half reuses the same state with failures cleared, so its outcome shows on top
        // of the first sweep's.
        fixture.removal->clearFailures();
        const QString remade = home.writeFile(home.homePath("Library/Caches/com.remade"), 30'000);
        const QString other = home.writeFile(home.homePath("Library/Caches/com.other"), 20'000);
        const QList<CleanupItem> both{trashItem("remade", {remade}), trashItem("other", {other})};
        // After a successful move of remade, a new 2 KB file is written at the same path.
        fixture.removal->setAroundMove([&](const QString &path, bool moved) {
            if (moved && path == remade)
                home.writeFile(remade, 2'000);  // the application makes its cache again
        });
        state.setCrumbItems(both);
        sweepAndWait(state, both);
        QCOMPARE(state.scanPhase(), ScanPhase::success);
        QCOMPARE(state.crumbItems(), QList<CleanupItem>());
        // Both items count in full at their measured bytes; the remade file does not reduce the
        // freed figure.
        QCOMPARE(state.freedMB(), double(both.at(0).bytes + both.at(1).bytes) / 1e6);
        QCOMPARE(state.history().first().trashed.size(), 2);
        QCOMPARE(state.sweepProblem(), std::optional(QStringLiteral("1 item went to the Trash, but something new has "
                                                                    "been made in its place since.")));
    }

    // A developer sweep mixing the Trash and a tool's command: the card must
    // neither promise everything back nor say everything was deleted.
    void aSweepMixingTheTrashAndACommandSaysBoth()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString tool = home.makeTool(home.rootPath("bin/prune"), "exit 0");
        // A command that declares 2,000,000 bytes and is run with the arguments "system prune -f".
        const CleanupItem prune = commandItem("docker", tool, 2'000'000, {"system", "prune", "-f"});
        const CleanupItem cache = trashItem("cache", {home.writeFile(home.homePath("Library/Caches/pip/w"), 30'000)});
        AppState &state = fixture.state();
        state.setDevSections(QList<DevSection>{{"dev", "Dev", "hammer", "", {prune, cache}}});

        sweepAndWait(state, {prune, cache}, QStringLiteral("Developer sweep"));
        QCOMPARE(state.scanPhase(), ScanPhase::success);
        // Not everything went to the Trash, but some of it did; the destination note says both.
        QVERIFY(!state.sweptToTrash());
        QVERIFY(state.sweptSomeToTrash());
        QCOMPARE(state.sweepDestinationNote(),
                 QStringLiteral("Some of it went to the Trash, where you can still get it back; the rest was deleted right away."));

        // Commands alone put nothing in the Trash.
        state.setDevSections(QList<DevSection>{{"dev", "Dev", "hammer", "", {prune}}});
        sweepAndWait(state, {prune}, QStringLiteral("Developer sweep"));
        QVERIFY(!state.sweptSomeToTrash());
        QCOMPARE(state.sweepDestinationNote(), QStringLiteral("Everything was deleted right away."));
    }

    void commandsCountTheirStatus()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString record = home.rootPath("ran.txt");
        // The script appends its arguments to ran.txt, so the record shows each run and what it
        // was passed.
        const QString tool = home.makeTool(home.rootPath("bin/prune"),
                                           "echo \"$@\" >> '" + QFile::encodeName(record) + "'\nexit 0");
        const QString failing = home.makeTool(home.rootPath("bin/fail"), "exit 3");
        const CleanupItem prune = commandItem("docker", tool, 2'000'000, {"system", "prune", "-f"});
        const CleanupItem broken = commandItem("sims", failing, 1'000'000);
        // A command whose program was never created.
        const CleanupItem missing = commandItem("gone", home.rootPath("bin/none"), 1'000'000);
        AppState &state = fixture.state();
        state.setDevSections(QList<DevSection>{{"dev", "Dev", "hammer", "", {prune, broken, missing}}});

        sweepAndWait(state, {prune, broken, missing}, QStringLiteral("Developer sweep"));
        // Only prune ran, once, with its three arguments.
        QCOMPARE(fileText(record), QByteArray("system prune -f\n"));
        // 2.0 is prune's 2,000,000 declared bytes divided by 1e6; the failed commands add nothing.
        QCOMPARE(state.freedMB(), 2.0);
        QCOMPARE(state.sweepProblem(), std::optional<QString>("2 items couldn\u2019t be removed. They may be in use."));
        // Failed commands stay in the developer items.
        QCOMPARE(state.allDevItems(), (QList<CleanupItem>{broken, missing}));
        QVERIFY(!state.sweptToTrash());  // a command's space never was in the Trash
        QVERIFY(fixture.removal->trashCalls().isEmpty());

        // Only failing commands: nothing freed, nothing recorded, no switch.
        state.setSelection(SidebarItem::developer);
        sweepAndWait(state, {broken, missing});
        QCOMPARE(state.sweepProblem(),
                 std::optional<QString>("Nothing could be removed. It may be in use, or macOS may not allow it."));
        // Still one entry, from the first sweep.
        QCOMPARE(state.history().size(), 1);
        QCOMPARE(state.selectionOrOverview(), SidebarItem::developer);
    }

    void refusedSweepsChangeNothing()
    {
        StateFixture fixture;
        const CleanupItem item = trashItem("a", {fixture.home.writeFile(fixture.home.homePath("Library/Caches/a"), 100)});
        auto gate = std::make_shared<Gate>();
        // The gate blocks every removal until it is opened; the shared_ptr keeps it alive in the
        // hook's copy.
        fixture.removal->setBeforeEach([gate](const QString &) { gate->wait(std::stop_token()); });
        AppState &state = fixture.state();
        state.setSweepProblem(QStringLiteral("old sentence"));
        // An empty list is refused: the old sentence survives, so no sweep started.
        state.sweepSelected(QList<CleanupItem>(), std::nullopt);
        QCOMPARE(state.sweepProblem(), std::optional<QString>("old sentence"));

        // A real sweep clears the sentence as it starts and stays busy at the gate.
        state.sweepSelected({item}, std::nullopt);
        QVERIFY(state.isSweeping());
        QCOMPARE(state.sweepProblem(), std::nullopt);
        // A second sweep and a panel sweep while busy are both refused; the panel stays idle.
        state.sweepSelected({item}, std::nullopt);
        state.menuBarSweep();
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        gate->open();
        QTRY_VERIFY(!state.isSweeping());
        // Only the first sweep reached the removal.
        QCOMPARE(fixture.removal->trashCalls().size(), 1);
    }

    // The mode is what the removal used, not what the setting says later.
    void theOutcomeKeepsTheModeUsed()
    {
        StateFixture fixture;
        const QString path = fixture.home.writeFile(fixture.home.homePath("Library/Caches/a"), 4'000);
        const CleanupItem item = trashItem("a", {path});
        auto gate = std::make_shared<Gate>();
        fixture.removal->setBeforeEach([gate](const QString &) { gate->wait(std::stop_token()); });
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(false);
        state.sweepSelected({item}, std::nullopt);
        // Waits until the delete call is inside the gate, then turns Trash on before letting it
        // finish.
        QTRY_COMPARE(fixture.removal->deleteCalls().size(), 1);
        state.setAlwaysUseTrash(true);
        gate->open();
        QTRY_VERIFY(!state.isSweeping());
        QVERIFY(!exists(path));
        // The outcome keeps delete mode: not swept to the Trash, and no trashed entries.
        QVERIFY(!state.sweptToTrash());
        QVERIFY(state.history().first().trashed.isEmpty());
    }

    // A part inside an ignored folder is never touched, even when a stale
    // list still offers it.
    void ignoredPartsAreSkipped()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString kept = home.writeFile(home.homePath("Library/Caches/Keep/blob"), 10'000);
        const QString gone = home.writeFile(home.homePath("Library/Caches/Other/blob"), 10'000);
        const CleanupItem caches = trashItem("caches", {kept, gone});
        AppState &state = fixture.state();
        // Keep is ignored, so the kept file under it must not be touched even though the item
        // lists it.
        state.addIgnoredFolders({home.homePath("Library/Caches/Keep")});
        sweepAndWait(state, {caches});
        QVERIFY(exists(kept));
        QVERIFY(!exists(gone));
        // The removal was called with gone alone.
        QCOMPARE(fixture.removal->trashCalls(), QList<QStringList>{{gone}});
        // Freed is gone's measured bytes only.
        QCOMPARE(state.freedMB(), double(caches.action.parts.at(1).bytes) / 1e6);
    }

    // With the real Trash: a part on another file system goes to that file
    // system's own Trash (the inode stays: moved, not copied) and comes back.
    void anotherFileSystemKeepsItsOwnTrash()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString volume = home.makeFolder(home.rootPath("Volumes/Stick"));
        // A tmpfs is another file system, so its files must go to a Trash on that file system.
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        fixture.removalService = std::make_shared<FreedesktopTrash>(home.homePath(".local/share"));
        const QString onVolume = home.writeFile(volume + "/Backups/old.sparseimage", 64'000);
        const QString atHome = home.writeFile(home.homePath("Downloads/a.zip"), 8'000);
        // The inode is read before the sweep; the same inode in the Trash and after put-back shows
        // a rename, not a copy.
        const ino_t inode = lstatPath(onVolume)->st_ino;
        AppState &state = fixture.state();

        sweepAndWait(state, {trashItem("volume", {onVolume}), trashItem("home", {atHome})});
        const HistoryEntry entry = state.history().first();
        // The per-volume Trash is named ".Trash-" followed by the user id, under the volume's top
        // folder.
        const QString volumeTrash = volume + QStringLiteral("/.Trash-%1/files/old.sparseimage").arg(::getuid());
        QCOMPARE(entry.trashed.value(onVolume), volumeTrash);
        QCOMPARE(entry.trashed.value(atHome), home.homePath(".local/share/Trash/files/a.zip"));
        QCOMPARE(lstatPath(volumeTrash)->st_ino, inode);
        QVERIFY(state.sweptToTrash());

        // The spy counts the put-back's finishing signal; the entry then reads as restored.
        QSignalSpy done(&state, &AppState::putBackFinished);
        state.putBack(entry);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(lstatPath(onVolume)->st_ino, inode);
        QVERIFY(exists(atHome));
        QVERIFY(state.history().first().restored);
    }

    void lastSweptTextFollowsTheDay()
    {
        StateFixture fixture;
        // 200 ms before midnight, local time.
        const QDateTime evening(QDate(2026, 6, 15), QTime(23, 59, 59, 800), Qt::LocalTime);
        fixture.clock->set(evening);
        AppState &state = fixture.state();
        QCOMPARE(state.lastSweptText(), QStringLiteral("Not swept yet"));
        QSignalSpy text(&state, &AppState::lastSweptTextChanged);
        QSignalSpy rows(&state, &AppState::historyRowsChanged);
        // A sweep an hour earlier, the same day, emits the text signal once.
        state.setLastSweptAt(evening.addSecs(-3600));
        QCOMPARE(text.size(), 1);
        QCOMPARE(state.lastSweptText(), QStringLiteral("Last swept today"));

        // Past midnight, nothing else changes, yet readers are told.
        fixture.clock->set(evening.addMSecs(400));
        QTRY_COMPARE(text.size(), 2);
        QCOMPARE(state.lastSweptText(), QStringLiteral("Last swept yesterday"));
        QVERIFY(rows.size() >= 1);
        // Nine days later the same date reads as last week.
        fixture.clock->set(evening.addDays(9));
        QCOMPARE(state.lastSweptText(), QStringLiteral("Last swept last week"));
    }

    void openTrashPrefersTheTrashView()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.openTrash();
        QTRY_COMPARE(fixture.openedURLs.all(), QList<QUrl>{QUrl(QStringLiteral("trash:///"))});
    }

    void openTrashFallsBackToTheFolder()
    {
        StateFixture fixture;
        fixture.removalService = std::make_shared<FreedesktopTrash>(fixture.home.homePath(".local/share"));
        fixture.opensURL = [](const QUrl &url) { return url.isLocalFile(); };  // no Trash view
        AppState &state = fixture.state();
        state.openTrash();
        QTRY_COMPARE(fixture.openedURLs.size(), 2);
        QCOMPARE(fixture.openedURLs.all().last(), QUrl::fromLocalFile(fixture.home.homePath(".local/share/Trash/files")));
        // The folder exists when it is opened.
        QVERIFY(isDirectory(fixture.openedURLs.all().last().toLocalFile()));
    }

    // Where the desktop shows the Trash decides how it is opened: the file
    // manager first, then a trash:/// handler an application claims, and
    // only then the folder; an URL handler that merely starts is no answer.
    void openTrashUsesWhatTheDesktopShows_data()
    {
        QTest::addColumn<bool>("fileManagerShows");
        QTest::addColumn<bool>("handlerRegistered");
        // The opened column names what should open by URL once the file manager has answered.
        QTest::addColumn<QString>("opened");  // "trash", "folder" or "" (nothing by URL)
        QTest::newRow("file manager") << true << true << QString();
        QTest::newRow("registered handler") << false << true << QStringLiteral("trash");
        QTest::newRow("neither") << false << false << QStringLiteral("folder");
    }

    void openTrashUsesWhatTheDesktopShows()
    {
        QFETCH(bool, fileManagerShows);
        QFETCH(bool, handlerRegistered);
        QFETCH(QString, opened);
        StateFixture fixture;
        fixture.removalService = std::make_shared<FreedesktopTrash>(fixture.home.homePath(".local/share"));
        int asked = 0;
        std::function<void(bool)> answer;
        // Keeps the callback without answering, so the test decides when and how the file manager
        // replies.
        fixture.showTrashInFileManager = [&](std::function<void(bool)> answered) {
            ++asked;
            answer = std::move(answered);
        };
        fixture.trashHandlerRegistered = [handlerRegistered] { return handlerRegistered; };
        AppState &state = fixture.state();
        state.openTrash();
        QCOMPARE(asked, 1);
        // No URL opens before the file manager answers.
        QCOMPARE(fixture.openedURLs.size(), 0);  // nothing before the file manager answers
        answer(fileManagerShows);
        const QUrl folder = QUrl::fromLocalFile(fixture.home.homePath(".local/share/Trash/files"));
        if (opened.isEmpty()) {
            // Another round through the file manager, which fails this time,
            // shows that the first answer left nothing behind.
            state.openTrash();
            answer(false);
            QTRY_COMPARE(fixture.openedURLs.size(), 1);
        } else {
            QTRY_COMPARE(fixture.openedURLs.size(), 1);
            QCOMPARE(fixture.openedURLs.all().constFirst(),
                     opened == QLatin1String("trash") ? QUrl(QStringLiteral("trash:///")) : folder);
        }
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSweepRun)
#include "tst_sweeprun.moc"
