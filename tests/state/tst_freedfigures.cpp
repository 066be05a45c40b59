// Every "freed" figure, on every road that removes, is what left the disk:
// a folder deleted in part counts what went, and a file's blocks count
// only once its last link is gone.
#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// What a road reported after removing.
struct Reported {
    std::optional<double> freedMB;  // none where the road tells it in its sentence
    QString told;     // the problem sentence or the result's message; empty when none
    QString summary;  // the history entry's; empty when none was recorded
};

QString historySummary(const AppState &state)
{
    return state.history().isEmpty() ? QString() : state.history().first().summary;
}

Reported sweep(AppState &state, const QStringList &paths, bool fromPanel)
{
    QList<CleanupItem> items;
    QSet<QString> ids;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        items.append(trashItem(QStringLiteral("item%1").arg(i), {paths.at(i)}));
        ids.insert(items.last().id);
    }
    state.setCrumbItems(items);
    state.setSweepSelection(ids);
    if (fromPanel)
        state.menuBarSweep();
    else
        state.sweepSelected(items, std::nullopt);
    if (!QTest::qWaitFor([&] { return !state.isSweeping(); }))
        return {-1, QStringLiteral("still sweeping"), {}};
    return {fromPanel ? state.menuBarSweptMB() : state.freedMB(), state.sweepProblem().value_or(QString()),
            historySummary(state)};
}

Reported removeLargeFiles(AppState &state, const QStringList &paths)
{
    state.setFiles(largeFilesAt(paths));
    state.setFileMinMB(0);
    state.setFileSelection(QSet<QString>(paths.begin(), paths.end()));
    state.trashSelectedFiles();
    if (!QTest::qWaitFor([&] { return !state.isTrashingFiles(); }) || !state.fileResult())
        return {-1, QStringLiteral("no result"), {}};
    return {state.fileResult()->mb, state.fileResult()->message, historySummary(state)};
}

// The parts as leftovers of an application that is not installed here:
// nothing is asked to quit.
Reported uninstall(StateFixture &fixture, const QStringList &paths)
{
    InstalledApp app;
    app.url = fixture.home.rootPath(QStringLiteral("Applications/Kiwi.app"));
    app.name = QStringLiteral("Kiwi");
    for (const QString &path : paths)
        app.parts.append({QStringLiteral("Caches"), path, FixtureHome::allocated(path), false, identityAt(path)});
    AppState &state = fixture.state();
    state.setApps({app});
    state.uninstallSelectedApp(app);
    if (!QTest::qWaitFor([&] { return !state.isUninstalling(); }) || !state.uninstallResult())
        return {-1, QStringLiteral("no result"), {}};
    const UninstallResult result = *state.uninstallResult();
    const bool removed = result.kind == UninstallResult::Kind::removed;
    return {removed ? std::optional(result.mb) : std::nullopt, result.message, historySummary(state)};
}

Reported removeOn(const QString &road, StateFixture &fixture, const QStringList &paths, bool toTrash)
{
    AppState &state = fixture.state();
    state.setAlwaysUseTrash(toTrash);
    if (road == QLatin1String("large files"))
        return removeLargeFiles(state, paths);
    if (road == QLatin1String("uninstaller"))
        return uninstall(fixture, paths);
    return sweep(state, paths, road == QLatin1String("menu-bar panel"));
}

void addRoadRows(const QStringList &roads, const std::function<void(const QString &, bool)> &add)
{
    for (const QString &road : roads)
        for (const bool toTrash : {true, false})
            add(road, toTrash);
}

const QStringList everyRoad{"review", "menu-bar panel", "large files", "uninstaller"};

// Of a folder: everything below it that can go, and a subfolder whose file
// can't (immutable), so that deleting it leaves the folder in part.
struct PartlyLocked {
    QString folder;
    qint64 loose = 0;   // allocated bytes that can go
    qint64 locked = 0;  // allocated bytes that stay in delete mode
    QString lockedFile;
};

PartlyLocked partlyLocked(FixtureHome &home)
{
    PartlyLocked made;
    made.folder = home.homePath(QStringLiteral("Library/Caches/com.example.Partly"));
    made.loose = FixtureHome::allocated(home.writeFile(made.folder + QStringLiteral("/a.bin"), 3'000'000))
                 + FixtureHome::allocated(home.writeFile(made.folder + QStringLiteral("/deep/b.bin"), 700'000));
    made.lockedFile = home.writeFile(made.folder + QStringLiteral("/owned/c.bin"), 90'000);
    made.locked = FixtureHome::allocated(made.lockedFile);
    return made;
}

} // namespace

class TestFreedFigures : public QObject
{
    Q_OBJECT
private slots:
    // A 1 MB file swept while ~/Documents holds another link to it: nothing
    // of it left the disk. Two places holding links to one file: it left
    // once. A file of its own beside them counts as ever.
    void aFileCountsOnlyWhenItsLastLinkGoes_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<bool>("linkOutside");  // else both links are removed
        addRoadRows(everyRoad, [](const QString &road, bool toTrash) {
            const QString mode = toTrash ? QStringLiteral(", Trash") : QStringLiteral(", deleted");
            QTest::addRow("%s%s, a link stays outside", qPrintable(road), qPrintable(mode)) << road << toTrash << true;
            QTest::addRow("%s%s, both links removed", qPrintable(road), qPrintable(mode)) << road << toTrash << false;
        });
    }
    void aFileCountsOnlyWhenItsLastLinkGoes()
    {
        QFETCH(QString, road);
        QFETCH(bool, toTrash);
        QFETCH(bool, linkOutside);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString shared = home.writeFile(home.homePath(QStringLiteral("Library/Caches/com.a/blob.bin")), 1'000'000);
        const QString other = home.homePath(linkOutside ? QStringLiteral("Documents/blob.bin")
                                                        : QStringLiteral("Library/Caches/com.b/blob.bin"));
        QVERIFY(QDir().mkpath(QFileInfo(other).path()));
        QVERIFY(makeHardLink(shared, other));
        const QString single = home.writeFile(home.homePath(QStringLiteral("Library/Caches/com.c/own.bin")), 200'000);
        const QStringList removed = linkOutside ? QStringList{shared, single} : QStringList{shared, other, single};
        const qint64 left = FixtureHome::allocated(single) + (linkOutside ? 0 : FixtureHome::allocated(shared));

        const Reported reported = removeOn(road, fixture, removed, toTrash);
        for (const QString &path : removed)
            QVERIFY(!exists(path));
        QCOMPARE(exists(other), linkOutside);
        QCOMPARE(reported.freedMB, std::optional(megabytes(left)));
        QVERIFY2(reported.summary.endsWith(QStringLiteral(" \u00B7 ") + megabytesText(megabytes(left))),
                 qPrintable(reported.summary));
    }

    // One folder offered under two paths (a link on the way of one), or a
    // folder inside it so: it leaves once, and what the card tells of
    // where it went is true.
    void oneFolderUnderTwoPathsLeavesOnce_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("second");  // the other path, below the link
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "deleted";
            QTest::addRow("the folder, %s", mode) << toTrash << QStringLiteral("com.example.Shared");
            QTest::addRow("a folder inside it, %s", mode) << toTrash << QStringLiteral("com.example.Shared/sub");
        }
    }
    void oneFolderUnderTwoPathsLeavesOnce()
    {
        QFETCH(bool, toTrash);
        QFETCH(QString, second);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString folder = home.homePath(QStringLiteral("Library/Caches/com.example.Shared"));
        const qint64 held = FixtureHome::allocated(home.writeFile(folder + QStringLiteral("/blob"), 2'000'000))
                            + FixtureHome::allocated(home.writeFile(folder + QStringLiteral("/sub/more"), 300'000));
        home.makeSymlink(home.homePath(QStringLiteral("Library/Caches/Elsewhere")), home.homePath(QStringLiteral("Library/Caches")));
        const QString other = home.homePath(QStringLiteral("Library/Caches/Elsewhere/") + second);

        const Reported reported = removeOn(QStringLiteral("review"), fixture, {folder, other}, toTrash);
        QVERIFY(!exists(folder));
        QCOMPARE(reported.freedMB, std::optional(megabytes(held)));
        QCOMPARE(reported.told, QString());
        QCOMPARE(fixture.state().sweptToTrash(), toTrash);
        QCOMPARE(fixture.state().sweepDestinationNote(),
                 toTrash ? QStringLiteral("Everything went to the Trash, so you can still change your mind until you empty it.")
                         : QStringLiteral("Everything was deleted right away."));
    }

    // In Trash mode a part still in its place freed nothing, though another
    // program took 400 KB from it while its move failed: no road reports it
    // freed, records it, or says some of it went to the Trash.
    void aPartTheTrashLeftFreesNothing_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString &road : everyRoad)
            QTest::newRow(qPrintable(road)) << road;
    }
    void aPartTheTrashLeftFreesNothing()
    {
        QFETCH(QString, road);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString folder = home.homePath(QStringLiteral("Library/Caches/com.example.Stays"));
        const QString taken = home.writeFile(folder + QStringLiteral("/big.bin"), 400'000);
        home.writeFile(folder + QStringLiteral("/small.bin"), 1'000);
        fixture.removal->failFor({folder});
        fixture.removal->setBeforeEach([taken](const QString &) { QFile::remove(taken); });

        const Reported reported = removeOn(road, fixture, {folder}, true);
        QVERIFY(!exists(taken));
        QCOMPARE(reported.freedMB.value_or(0), 0.0);
        QCOMPARE(reported.summary, QString());
        QVERIFY2(!reported.told.startsWith(QStringLiteral("Moved")), qPrintable(reported.told));
        if (road == QLatin1String("review"))
            QVERIFY(fixture.state().scanPhase() != ScanPhase::success);
        if (road == QLatin1String("menu-bar panel"))
            QCOMPARE(fixture.state().menuBarPhase(), MenuBarPhase::idle);
    }

    // Deleting a folder of which a subfolder can't go: what went left the
    // disk for good, and the figures and sentences say so. Moved to the
    // Trash, the folder goes whole.
    void aFolderDeletedInPartCountsWhatWent_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("told");  // %1: the size that went
        addRoadRows({"review", "menu-bar panel", "uninstaller"}, [](const QString &road, bool toTrash) {
            QString told;
            if (!toTrash && road == QLatin1String("review"))
                told = QStringLiteral("1 item couldn\u2019t be removed. They may be in use.");
            else if (!toTrash && road == QLatin1String("uninstaller"))
                told = QStringLiteral("Deleted %1 of Kiwi. The rest couldn\u2019t be removed.");
            QTest::addRow("%s, %s", qPrintable(road), toTrash ? "Trash" : "deleted") << road << toTrash << told;
        });
    }
    void aFolderDeletedInPartCountsWhatWent()
    {
        QFETCH(QString, road);
        QFETCH(bool, toTrash);
        QFETCH(QString, told);
        StateFixture fixture;
        const PartlyLocked folder = partlyLocked(fixture.home);
        ImmutableFlag flag(folder.lockedFile);
        if (!flag.isSet())
            QSKIP("the immutable flag needs root and a file system that has it");

        const Reported reported = removeOn(road, fixture, {folder.folder}, toTrash);
        const qint64 went = folder.loose + (toTrash ? folder.locked : 0);
        if (toTrash) {
            const QString moved = fixture.state().history().value(0).trashed.value(folder.folder);
            QVERIFY(!moved.isEmpty());
            flag.movedTo(moved + QStringLiteral("/owned/c.bin"));
        }
        QCOMPARE(exists(folder.folder), !toTrash);
        QCOMPARE(exists(folder.lockedFile), !toTrash);
        QCOMPARE(reported.freedMB.value_or(megabytes(went)), megabytes(went));
        QCOMPARE(reported.told, told.contains(QLatin1String("%1")) ? told.arg(megabytesText(megabytes(went))) : told);
        QVERIFY2(reported.summary.endsWith(QStringLiteral(" \u00B7 ") + megabytesText(megabytes(went))),
                 qPrintable(reported.summary));
        if (road != QLatin1String("review"))
            return;
        // The review keeps what is left, at what is left.
        AppState &state = fixture.state();
        QCOMPARE(state.scanPhase(), ScanPhase::success);
        QCOMPARE(state.sweptToTrash(), toTrash);
        QCOMPARE(state.crumbItems().size(), toTrash ? 0 : 1);
        if (!toTrash)
            QCOMPARE(state.crumbItems().first().bytes, folder.locked);
    }
};

QTEST_GUILESS_MAIN(TestFreedFigures)
#include "tst_freedfigures.moc"
