#include "platform/FileInfo.h"
#include "platform/MountTable.h"
#include "platform/PropertyList.h"
#include "platform/TrashVolumes.h"
#include "state/StoredSettings.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/FileFaults.h"
#include "support/FoundTargets.h"
#include "support/HistoryIndex.h"
#include "support/HookedTrash.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <sys/mount.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

// The child process: a real sweep over the fixture kept in this folder,
// that dies (SIGKILL, as a crash or the user's kill would end it) at its
// Nth item: before anything is done for it ("start"), once its move is
// written down but before it happens ("recorded"), or the moment it is in
// the Trash ("moved"). With "taken", the Nth item's name in the Trash is
// taken by another program just as it moves.
const char *const killedSweepRoot = "TIDWICK_TEST_KILLED_SWEEP_ROOT";
const char *const killedSweepAt = "TIDWICK_TEST_KILLED_SWEEP_AT";
const char *const killedSweepPhase = "TIDWICK_TEST_KILLED_SWEEP_PHASE";
const char *const killedSweepTaken = "TIDWICK_TEST_KILLED_SWEEP_TAKEN";

// The child process for a sweep onto a drive: the real Trash, killed the
// moment the moves are over, before the sweep is recorded but in its journal.
const char *const killedDriveSweep = "TIDWICK_TEST_KILLED_DRIVE_SWEEP";  // the item swept

QStringList sweptFiles(FixtureHome &home)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths.append(home.homePath(QStringLiteral("Library/Caches/app/part%1").arg(i)));
    return paths;
}

// Where another program leaves something in the Trash under an item's name.
QString leftoverFor(const FixtureHome &home, const QString &item)
{
    return home.rootPath(QStringLiteral("Trash/files/") + fileName(item));
}

int sweepUntilKilled(const QString &root, int dieAt, const QString &phase, bool taken)
{
    StateFixture fixture(root);
    auto seen = std::make_shared<std::atomic<int>>(0);
    fixture.removal->setBeforeEach([seen, dieAt, phase](const QString &) {
        if (++*seen == dieAt && phase == QLatin1String("start"))
            ::raise(SIGKILL);
    });
    fixture.removal->setAroundMove([seen, dieAt, phase, taken, &fixture](const QString &path, bool moved) {
        if (*seen == dieAt && taken && !moved && !exists(leftoverFor(fixture.home, path)))
            fixture.home.writeText(leftoverFor(fixture.home, path), "leftover");
        else if (*seen == dieAt && phase == QLatin1String(moved ? "moved" : "recorded"))
            ::raise(SIGKILL);
    });
    AppState &state = fixture.state();
    state.sweepSelected({trashItem(QStringLiteral("caches"), sweptFiles(fixture.home))}, std::nullopt);
    QTest::qWait(60'000);
    return 1;  // the sweep should never have finished
}

int sweepOntoDriveUntilKilled(const QString &root, const QString &item)
{
    StateFixture fixture(root);
    auto trash = std::make_shared<HookedTrash>(fixture.home.homePath(QStringLiteral(".local/share")));
    trash->moved = [] { ::raise(SIGKILL); };
    fixture.removalService = trash;
    fixture.state().sweepSelected({trashItem(QStringLiteral("photo"), {item})}, std::nullopt);
    QTest::qWait(60'000);
    return 1;  // the sweep should never have finished
}

// A history entry of `count` moved files with paths as long as a log
// sweep's; `real` of them are files in the fixture's Trash.
QMap<QString, QString> manyPairs(StateFixture &fixture, int count, const QStringList &real)
{
    QMap<QString, QString> pairs = fixture.removal->moveToTrash(testing::foundNow(real)).trashed;
    for (int i = pairs.size(); i < count; ++i)
        pairs.insert(fixture.home.homePath(QStringLiteral("Library/Logs/DiagnosticReports/Helper-2026-05-%1.ips")
                                               .arg(i, 6, 10, QLatin1Char('0'))),
                     fixture.home.rootPath(QStringLiteral("Trash/files/Helper-2026-05-%1.ips"))
                         .arg(i, 6, 10, QLatin1Char('0')));
    return pairs;
}

std::pair<ino_t, qint64> identity(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? std::pair(st->st_ino, qint64(st->st_mtim.tv_nsec) + qint64(st->st_mtim.tv_sec) * 1'000'000'000)
              : std::pair(ino_t(0), qint64(0));
}

// Runs the killed sweep in a child process over the fixture's files.
bool killSweep(StateFixture &fixture, int at, const QString &phase, bool taken = false)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(killedSweepRoot), fixture.home.root());
    env.insert(QString::fromLatin1(killedSweepAt), QString::number(at));
    env.insert(QString::fromLatin1(killedSweepPhase), phase);
    if (taken)
        env.insert(QString::fromLatin1(killedSweepTaken), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(120'000) && child.exitStatus() == QProcess::CrashExit;
}

bool killDriveSweep(StateFixture &fixture, const QString &item)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(killedSweepRoot), fixture.home.root());
    env.insert(QString::fromLatin1(killedDriveSweep), item);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(120'000) && child.exitStatus() == QProcess::CrashExit;
}

QStringList journalsIn(const StateFixture &fixture)
{
    return folderEntries(fixture.historyFolder).filter(QStringLiteral(".journal"));
}

QList<std::pair<ino_t, qint64>> identities(const QString &folder)
{
    QList<std::pair<ino_t, qint64>> list;
    for (const QString &name : folderEntries(folder))
        list.append(identity(folder + QLatin1Char('/') + name));
    return list;
}

// A 100,000-item entry under the sanitizers takes longer than the default.
constexpr int putBackWait = 120'000;

HistoryEntry legacyEntry(int i)
{
    return {QUuid::createUuid(), QDateTime(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC).addSecs(-i),
            QStringLiteral("%1 items \u00b7 1 MB").arg(i), {{QStringLiteral("/Users/ann/x%1").arg(i),
                                                            QStringLiteral("/Users/ann/.Trash/x%1").arg(i)}},
            i % 2 == 0};
}

} // namespace

class TestHistoryKeeping : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    // A sweep of 100,000 files keeps its put back across a restart, and
    // costs the small settings nothing: none is lost, none is slowed.
    void aHundredThousandFileSweepIsKept()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.setHasOnboarded(true);
        state.setIgnoredFolders({fixture.home.homePath(QStringLiteral("Projects"))});
        const QStringList real{fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Logs/a.log")), "a"),
                               fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Logs/b.log")), "b")};
        state.historyEntries(QStringLiteral("100000 items \u00b7 2 GB"), manyPairs(fixture, 100'000, real));
        fixture.restart();

        AppState &next = fixture.state();
        QVERIFY(next.hasOnboarded());
        QCOMPARE(next.ignoredFolders(), QStringList{fixture.home.homePath(QStringLiteral("Projects"))});
        QCOMPARE(next.history().size(), 1);
        QCOMPARE(next.history().first().trashed.size(), 100'000);
        QVERIFY(QFileInfo(fixture.settingsPath).size() < 64 * 1024);

        QVERIFY(putBackAndWait(next, next.history().first(), putBackWait));
        QCOMPARE(fileText(real.at(0)), QByteArray("a"));
        QCOMPARE(fileText(real.at(1)), QByteArray("b"));
        // The rest were never in this Trash: missing, kept, and said so.
        QCOMPARE(next.history().first().trashed.size(), 99'998);
        QVERIFY(!next.history().first().restored);
        QCOMPARE(next.restoreProblem().value(next.history().first().id),
                 QStringLiteral("99998 items are no longer in the Trash."));
    }

    // The history's files are written when the history changes, never when
    // a setting does.
    void aSettingChangeNeverRewritesTheHistory()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.historyEntries(QStringLiteral("many"), manyPairs(fixture, 100'000, {}));
        fixture.savedHistory();
        const auto before = identities(fixture.historyFolder);
        QCOMPARE(before.size(), 2);  // the index and the entry's pairs
        const qint64 settingsBefore = QFileInfo(fixture.settingsPath).size();

        state.setSchedule(ScanSchedule::monthly);
        state.setRemindWhenReady(false);
        state.setIgnoredFolders({fixture.home.homePath(QStringLiteral("Movies"))});
        QCOMPARE(fixture.savedSettings().value(settingsKey::scanSchedule), QVariant(QStringLiteral("Monthly")));
        fixture.savedHistory();
        QCOMPARE(identities(fixture.historyFolder), before);
        QVERIFY(QFileInfo(fixture.settingsPath).size() < settingsBefore + 1024);
    }

    // The history's pairs are read after start, off the main thread: an
    // entry whose file turns out damaged then leaves the history on its
    // own, its file set aside; the other stays and puts back.
    void anEntryFoundDamagedAfterStartLeavesAlone()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        const QString kept = fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Logs/kept.log")), "kept");
        state.historyEntries(QStringLiteral("1 item"), manyPairs(fixture, 1, {kept}));
        state.historyEntries(QStringLiteral("3 items"), manyPairs(fixture, 3, {}));
        const QList<HistoryEntry> saved = fixture.savedHistory();
        QCOMPARE(saved.size(), 2);
        // The newer entry's count no longer matches its file, which shows
        // only once its pairs are read.
        const QString index = fixture.historyFolder + QStringLiteral("/index.json");
        QJsonObject root = QJsonDocument::fromJson(fileText(index)).object();
        QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
        QJsonObject newer = entries.at(0).toObject();
        newer.insert(QStringLiteral("count"), 4);
        entries.replace(0, newer);
        root.insert(QStringLiteral("entries"), entries);
        fixture.home.writeText(index, QJsonDocument(root).toJson());
        const QString damaged = fixture.historyFolder + QLatin1Char('/') + newer.value(QStringLiteral("pairs")).toString();

        fixture.restart();
        AppState &next = fixture.state();
        QTRY_COMPARE(next.history().size(), 1);
        QCOMPARE(next.history().first().id, saved.at(1).id);
        QVERIFY(exists(damaged + QStringLiteral(".damaged")));
        QCOMPARE(fixture.savedHistory(), next.history());
        QVERIFY(putBackAndWait(next, next.history().first(), putBackWait));
        QCOMPARE(fileText(kept), QByteArray("kept"));
    }

    // What the settings held before the history moved out is read once,
    // kept in the store, and then taken out of the settings.
    void theHistoryInTheSettingsMovesOut()
    {
        StateFixture fixture;
        QList<HistoryEntry> stored{legacyEntry(1), legacyEntry(2), legacyEntry(3)};
        stored.last().trashed.clear();
        fixture.writeSettings({{settingsKey::sweepHistory, encodeHistory(stored)},
                               {settingsKey::hasOnboarded, true}});
        QCOMPARE(fixture.state().history(), stored);
        QCOMPARE(fixture.savedHistory(), stored);
        QVERIFY(!fixture.savedSettings().contains(settingsKey::sweepHistory));
        QCOMPARE(fixture.savedSettings().value(settingsKey::hasOnboarded), QVariant(true));
        fixture.restart();
        QCOMPARE(fixture.state().history(), stored);
    }

    // However long the stored list, only the ten newest entries are read.
    void onlyTenEntriesAreRead()
    {
        StateFixture fixture;
        QList<HistoryEntry> stored;
        for (int i = 0; i < 100'000; ++i)
            stored.append(legacyEntry(i));
        fixture.writeSettings({{settingsKey::sweepHistory, encodeHistory(stored)}});
        QCOMPARE(fixture.state().history(), stored.first(10));
        QCOMPARE(fixture.state().historyRows().size(), 10);
    }

    // A sweep killed midway: what it had moved comes back as an entry at
    // the next start, and can be put back. A move is written down before it
    // happens, so one killed the moment it is in the Trash is kept too; one
    // written down that never happened is left out.
    void aSweepKilledMidwayIsFoldedIn_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("moved");
        // The fourth's name in the Trash held by another program's leftover
        // from the start, or taken just as it moves: it goes in under the
        // next name, and the record names that one.
        QTest::addColumn<QString>("leftover");  // "", "before" or "as it moves"
        QTest::newRow("before the fourth item") << "start" << 3 << "";
        QTest::newRow("fourth written down, not moved") << "recorded" << 3 << "";
        QTest::newRow("the moment the fourth is in the Trash") << "moved" << 4 << "";
        QTest::newRow("fourth's name held by a leftover, written down, not moved") << "recorded" << 3 << "before";
        QTest::newRow("fourth's name held by a leftover, in the Trash") << "moved" << 4 << "before";
        QTest::newRow("fourth's name taken as it moves, in the Trash") << "moved" << 4 << "as it moves";
    }
    void aSweepKilledMidwayIsFoldedIn()
    {
        QFETCH(QString, phase);
        QFETCH(int, moved);
        QFETCH(QString, leftover);
        StateFixture fixture;
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());
        const QString taken = leftoverFor(fixture.home, files.at(3));
        if (leftover == QLatin1String("before"))
            fixture.home.writeText(taken, "leftover");
        QVERIFY(killSweep(fixture, 4, phase, leftover == QLatin1String("as it moves")));
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(exists(files.at(i)), i >= moved);

        AppState &state = fixture.state();
        QTRY_COMPARE(state.history().size(), 1);
        const HistoryEntry entry = state.history().first();
        QCOMPARE(entry.summary, QStringLiteral("%1 items \u00b7 interrupted").arg(moved));
        QCOMPARE(entry.trashed.keys(), files.first(moved));
        if (!leftover.isEmpty() && moved == 4)
            QCOMPARE(entry.trashed.value(files.at(3)), taken + QStringLiteral(".2"));
        QVERIFY(!entry.restored);
        QTRY_VERIFY(journalsIn(fixture).isEmpty());
        QCOMPARE(fixture.savedHistory(), state.history());
        // A move written down that never came leaves no .trashinfo naming an
        // item still in its place: the Trash lists only what is in it.
        QStringList claimed;
        for (const QString &trashPath : entry.trashed.values())
            claimed.append(fileName(trashPath) + QStringLiteral(".trashinfo"));
        claimed.sort();
        QCOMPARE(folderEntries(fixture.home.rootPath(QStringLiteral("Trash/info"))), claimed);

        QVERIFY(putBackAndWait(state, entry, putBackWait));
        for (const QString &path : files)
            QCOMPARE(fileText(path), fileName(path).toUtf8());
        QVERIFY(state.history().first().restored);
        if (!leftover.isEmpty())
            QCOMPARE(fileText(taken), QByteArray("leftover"));
    }

    // A sweep killed once its item was in a drive's own Trash: the next
    // start, with the drive away, keeps the move with the drive's identity,
    // as a finished sweep's entry has it, and Restore brings the item back
    // once the drive is there again, at its old path or another; a start
    // with the drive at another path finds the move there.
    void aDrivesMovesOutliveTheirKilledSweep_data()
    {
        QTest::addColumn<QString>("atStart");    // where the drive is: "away" or "elsewhere"
        QTest::addColumn<QString>("atRestore");  // "its path" or "elsewhere"
        QTest::newRow("away at the start, back at its path") << "away" << "its path";
        QTest::newRow("away at the start, back elsewhere") << "away" << "elsewhere";
        QTest::newRow("elsewhere at the start") << "elsewhere" << "elsewhere";
    }
    void aDrivesMovesOutliveTheirKilledSweep()
    {
        QFETCH(QString, atStart);
        QFETCH(QString, atRestore);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a loop device");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        fixture.removalService = std::make_shared<HookedTrash>(home.homePath(QStringLiteral(".local/share")));
        const QString image = home.rootPath(QStringLiteral("kiwi.img"));
        if (!LoopDrive::makeExt4(image))
            QSKIP("mkfs.ext4 is missing or failed: no drive image");
        const QString first = home.makeFolder(home.rootPath(QStringLiteral("media/KIWI")));
        const QString second = home.makeFolder(home.rootPath(QStringLiteral("media/KIWI1")));
        auto drive = std::make_unique<LoopDrive>(image, first);
        if (!drive->isMounted())
            QSKIP("loop devices are unavailable here: the drive image can't be mounted");
        const QString photo = home.writeText(first + QStringLiteral("/Photos/old.jpg"), "a photo");
        const QString trashRoot = first + QStringLiteral("/.Trash-%1").arg(::getuid());
        const auto mounts = currentMounts();
        QVERIFY(mounts);
        const std::optional<QString> identity = volumeIdentity(first, *mounts);
        QVERIFY(identity);
        QVERIFY(killDriveSweep(fixture, photo));
        QVERIFY(exists(trashRoot + QStringLiteral("/files/old.jpg")));
        QCOMPARE(journalsIn(fixture).size(), 1);

        drive->unplug();
        if (atStart == QLatin1String("elsewhere"))
            drive = std::make_unique<LoopDrive>(image, second);
        AppState &state = fixture.state();
        QTRY_COMPARE(state.history().size(), 1);
        const HistoryEntry entry = state.history().first();
        QCOMPARE(entry.trashed.toMap(),
                 (QMap<QString, QString>{{photo, trashRoot + QStringLiteral("/files/old.jpg")}}));
        QCOMPARE(entry.volumes, (QMap<QString, QString>{{trashRoot, *identity}}));
        QTRY_VERIFY(journalsIn(fixture).isEmpty());
        QCOMPARE(fixture.savedHistory(), state.history());

        if (atStart == QLatin1String("away"))
            drive = std::make_unique<LoopDrive>(image, atRestore == QLatin1String("its path") ? first : second);
        QVERIFY(drive->isMounted());
        QVERIFY(putBackAndWait(state, entry));
        const QString place =
            atRestore == QLatin1String("its path") ? photo : second + QStringLiteral("/Photos/old.jpg");
        QCOMPARE(fileText(place), QByteArray("a photo"));
        QVERIFY(state.history().first().restored);
        QVERIFY(state.restoreProblem().isEmpty());
    }

    // A history that cannot be saved: the sweep says so, its journal stays,
    // and the next start that can save brings the entry back.
    void aSweepWhoseHistoryCannotBeSavedSaysSo()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());
        const QString index = fixture.historyFolder + QStringLiteral("/index.json");
        QVERIFY(QDir().mkpath(index));
        state.sweepSelected({trashItem(QStringLiteral("caches"), files)}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(state.sweepProblem(),
                 std::optional(QStringLiteral("Tidwick couldn\u2019t save this sweep to its history: the files are in "
                                              "the Trash, but they can\u2019t be put back from Tidwick until it can "
                                              "save.")));
        QCOMPARE(state.history().size(), 1);
        fixture.historyStore().flush();
        QCOMPARE(journalsIn(fixture).size(), 1);

        // Still blocked at the next start: kept in view, the journal stays.
        fixture.restart();
        QTRY_COMPARE(fixture.state().history().size(), 1);
        fixture.historyStore().flush();
        QCOMPARE(journalsIn(fixture).size(), 1);

        QVERIFY(QDir(index).removeRecursively());
        fixture.restart();
        QTRY_COMPARE(fixture.state().history().size(), 1);
        QCOMPARE(fixture.state().history().first().trashed.keys(), files);
        QTRY_VERIFY(journalsIn(fixture).isEmpty());
        QCOMPARE(fixture.savedHistory(), fixture.state().history());
        QVERIFY(putBackAndWait(fixture.state(), fixture.state().history().first(), putBackWait));
        for (const QString &path : files)
            QCOMPARE(fileText(path), fileName(path).toUtf8());
    }

    // A move is written down before it happens: where no journal can be
    // made, nothing moves, and the sweep says why.
    void noJournalNoMove()
    {
        StateFixture fixture;
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());
        // The history's folder can't be made: a file holds its parent's name.
        QDir(fixture.home.rootPath(QStringLiteral("state"))).removeRecursively();
        fixture.home.writeText(fixture.home.rootPath(QStringLiteral("state")), "in the way");
        AppState &state = fixture.state();
        state.sweepSelected({trashItem(QStringLiteral("caches"), files)}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        for (const QString &path : files)
            QCOMPARE(fileText(path), fileName(path).toUtf8());
        QVERIFY(folderEntries(fixture.home.rootPath(QStringLiteral("Trash/files"))).isEmpty());
        QVERIFY(folderEntries(fixture.home.rootPath(QStringLiteral("Trash/info"))).isEmpty());
        QCOMPARE(state.sweepProblem(),
                 std::optional(QStringLiteral("Nothing could be removed. \u201Cpart1\u201D couldn\u2019t be moved to "
                                              "the Trash. Tidwick couldn\u2019t write down where things go in the "
                                              "Trash, so it stopped before moving more.")));
        QVERIFY(state.history().isEmpty());
    }

    // A state file system that fills up midway: the move whose line can't be
    // written doesn't happen and the sweep stops there, so everything in the
    // Trash has its record, and once there is room again the next start
    // puts every one of them in the history.
    void aFullStateDiskStopsTheSweepAtItsRecord()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a small tmpfs");
        StateFixture fixture;
        const QString stateDisk = fixture.home.makeFolder(fixture.home.rootPath(QStringLiteral("state")));
        QVERIFY(::mount("tmpfs", QFile::encodeName(stateDisk).constData(), "tmpfs", 0, "size=64k") == 0);
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(stateDisk).constData(), MNT_DETACH); });
        // Full but for two pages: room for the first few dozen lines.
        QFile filler(stateDisk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
        QVERIFY(filler.resize(filler.size() - 8192));
        filler.close();
        QStringList files;
        for (int i = 0; i < 200; ++i)
            files.append(fixture.home.writeText(
                fixture.home.homePath(QStringLiteral("Library/Caches/app/part%1").arg(i, 3, 10, QLatin1Char('0'))),
                "x"));
        AppState &state = fixture.state();
        state.sweepSelected({trashItem(QStringLiteral("caches"), files)}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QVERIFY(state.sweepProblem());
        QVERIFY(state.sweepProblem()->contains(QStringLiteral("Tidwick couldn\u2019t write down where things go in the "
                                                              "Trash, so it stopped before moving more.")));
        const QString trash = fixture.home.rootPath(QStringLiteral("Trash/files"));
        const QStringList inTrash = folderEntries(trash);
        QVERIFY2(!inTrash.isEmpty() && inTrash.size() < files.size(), qPrintable(QString::number(inTrash.size())));
        for (const QString &path : files)
            QCOMPARE(exists(path), !inTrash.contains(fileName(path)));

        QVERIFY(QFile::remove(stateDisk + QStringLiteral("/filler")));
        fixture.restart();
        QTRY_COMPARE(fixture.state().history().size(), 1);
        const HistoryEntry entry = fixture.state().history().first();
        QCOMPARE(entry.trashed.size(), inTrash.size());
        for (const QString &name : inTrash)
            QCOMPARE(entry.trashed.value(fixture.home.homePath(QStringLiteral("Library/Caches/app/") + name)),
                     trash + QLatin1Char('/') + name);
    }

    // A folder that a mount reached once it was in the Trash went back: it
    // is in no history entry, not even one made from the journal at the
    // next start.
    void aFolderSentBackIsInNoEntry()
    {
        StateFixture fixture;
        const QString race = fixture.home.homePath(QStringLiteral("Library/Caches/com.race"));
        fixture.home.writeText(race + QStringLiteral("/sub/blob"), "cache");
        const QString plain = fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Caches/p")), "x");
        const QString inTrash = fixture.home.rootPath(QStringLiteral("Trash/files/com.race"));
        fixture.removal->setMountReader([inTrash]() -> std::optional<MountTable> {
            std::optional<MountTable> now = readMountTable();
            if (!exists(inTrash))
                return now;
            std::vector<MountPoint> mounts = now->mounts();
            mounts.push_back({QFile::encodeName(inTrash + QStringLiteral("/sub")).toStdString(), 0, 99});
            return MountTable(std::move(mounts));
        });
        // The entry can't be saved: the journal stays for the next start.
        const QString index = fixture.historyFolder + QStringLiteral("/index.json");
        QVERIFY(QDir().mkpath(index));
        AppState &state = fixture.state();
        state.sweepSelected({trashItem(QStringLiteral("race"), {race}), trashItem(QStringLiteral("plain"), {plain})},
                            std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(fileText(race + QStringLiteral("/sub/blob")), QByteArray("cache"));
        QVERIFY(state.sweepProblem()->contains(QStringLiteral("\u201Ccom.race\u201D couldn\u2019t be moved to the "
                                                              "Trash. A file system is mounted inside it")));
        QCOMPARE(state.history().first().trashed.keys(), QStringList{plain});

        fixture.historyStore().flush();
        QVERIFY(QDir(index).removeRecursively());
        fixture.restart();
        QTRY_COMPARE(fixture.state().history().size(), 1);
        QCOMPARE(fixture.state().history().first().trashed.keys(), QStringList{plain});
    }

    // A journal left by a run cut short that can't be read is never
    // removed: the window says so once, it stays for the next start, which
    // reads it again, and once it reads its moves are in the history.
    void aJournalThatCantBeReadStaysAndIsSaidOnce()
    {
        StateFixture fixture;
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());
        QVERIFY(killSweep(fixture, 3, QStringLiteral("moved")));
        QCOMPARE(journalsIn(fixture).size(), 1);
        const QString journal = fixture.historyFolder + QLatin1Char('/') + journalsIn(fixture).first();
        const QByteArray whole = fileText(journal);
        fixture.home.writeText(journal, "not a journal");

        const QString said = QStringLiteral("Tidwick couldn\u2019t read the record of a sweep that was cut short, in "
                                            "%1, so what it moved to the Trash isn\u2019t in the history yet. It is "
                                            "kept and read again at the next start.")
                                 .arg(fixture.historyFolder);
        AppState &state = fixture.state();
        QSignalSpy told(&state, &AppState::journalProblemChanged);
        QTRY_COMPARE(state.journalProblem(), said);
        QCOMPARE(told.size(), 1);
        QVERIFY(state.history().isEmpty());
        QCOMPARE(journalsIn(fixture).size(), 1);

        fixture.restart();
        QTRY_COMPARE(fixture.state().journalProblem(), said);
        QCOMPARE(journalsIn(fixture).size(), 1);

        fixture.home.writeText(journal, whole);
        fixture.restart();
        AppState &next = fixture.state();
        QTRY_COMPARE(next.history().size(), 1);
        QCOMPARE(next.history().first().trashed.keys(), files.first(3));
        QCOMPARE(next.journalProblem(), QString());
        QTRY_VERIFY(journalsIn(fixture).isEmpty());
    }

    // A history folder linked elsewhere (as dotfile setups make) to a folder
    // of the user's own works as the folder itself: a sweep killed midway is
    // folded in at the next start, kept, and its journal removed through the
    // link; later sweeps are kept without a word.
    void aLinkedHistoryFolderKeepsItsSweeps()
    {
        StateFixture fixture;
        const QString real = fixture.home.makeFolder(fixture.home.rootPath(QStringLiteral("dotfiles/history")));
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        fixture.home.makeSymlink(fixture.historyFolder, real);
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());
        QVERIFY(killSweep(fixture, 4, QStringLiteral("moved")));

        AppState &state = fixture.state();
        QCOMPARE(state.historyProblem(), QString());
        QTRY_COMPARE(state.history().size(), 1);
        QCOMPARE(state.history().first().trashed.keys(), files.first(4));
        QTRY_COMPARE(folderEntries(real).filter(QStringLiteral(".journal")), QStringList());
        QCOMPARE(fixture.savedHistory(), state.history());
        state.sweepSelected({trashItem(QStringLiteral("rest"), {files.at(4)})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(state.sweepProblem(), std::nullopt);

        fixture.restart();
        AppState &next = fixture.state();
        QCOMPARE(next.history().size(), 2);
        QVERIFY(putBackAndWait(next, next.history().at(1), putBackWait));
        for (const QString &path : files.first(4))
            QCOMPARE(fileText(path), fileName(path).toUtf8());
        QVERIFY(isSymlink(fixture.historyFolder));
    }

    // A history folder linked to a folder other users can change is not
    // used: the window says why once, no sweep says it again, put back works
    // until Tidwick quits, nothing is written there, and the history the
    // settings held before stays where it is.
    void aHistoryFolderLinkedElsewhereIsSaidOnce()
    {
        StateFixture fixture;
        const QString elsewhere = fixture.home.makeFolder(fixture.home.rootPath(QStringLiteral("shared/history")));
        QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
        fixture.home.makeSymlink(fixture.historyFolder, elsewhere);
        const QList<HistoryEntry> legacy{legacyEntry(1)};
        fixture.writeSettings({{settingsKey::sweepHistory, encodeHistory(legacy)}});
        const QStringList files = sweptFiles(fixture.home);
        for (const QString &path : files)
            fixture.home.writeText(path, fileName(path).toUtf8());

        AppState &state = fixture.state();
        const QString said = QStringLiteral("Tidwick can\u2019t keep its sweep history: %1 leads to a folder that other "
                                            "users can change. Sweeps can be put back until it quits.")
                                 .arg(fixture.historyFolder);
        QCOMPARE(state.historyProblem(), said);
        QCOMPARE(state.history(), legacy);
        for (const QString &path : files) {
            state.sweepSelected({trashItem(fileName(path), {path})}, std::nullopt);
            QTRY_VERIFY(!state.isSweeping());
            QCOMPARE(state.sweepProblem(), std::nullopt);
        }
        QCOMPARE(state.history().size(), 6);
        QVERIFY(putBackAndWait(state, state.history().first(), putBackWait));
        QCOMPARE(fileText(files.last()), fileName(files.last()).toUtf8());
        QCOMPARE(folderEntries(elsewhere), QStringList());
        QVERIFY(fixture.savedSettings().contains(settingsKey::sweepHistory));

        fixture.restart();
        QCOMPARE(fixture.state().historyProblem(), said);
        QCOMPARE(fixture.state().history(), legacy);
    }

    // Entries whose files don't hold the counts the index gives, in front
    // of whole ones (crafted): once their pairs are read after start, the
    // next whole entries take their places, so the ten shown and kept are
    // whole, and one of those from behind puts back.
    void damagedEntriesGiveWayToWholeOnes()
    {
        StateFixture fixture;
        const QString kept = fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Logs/kept.log")), "kept");
        const QDateTime newest = fixture.clock->now();
        QList<HistoryEntry> crafted, whole;
        const auto pairs = [&](const QString &name, int count) {
            QMap<QString, QString> map;
            for (int j = 0; j < count; ++j)
                map.insert(fixture.home.homePath(QStringLiteral("Library/Caches/%1-%2").arg(name).arg(j)),
                           fixture.home.rootPath(QStringLiteral("Trash/files/%1-%2").arg(name).arg(j)));
            return map;
        };
        for (int i = 0; i < 30; ++i)
            crafted.append({QUuid::createUuid(), newest.addSecs(-60 * i), QStringLiteral("crafted"),
                            pairs(QStringLiteral("c%1").arg(i), 2), false});
        for (int i = 0; i < 12; ++i)
            whole.append({QUuid::createUuid(), newest.addSecs(-60 * (30 + i)), QStringLiteral("whole %1").arg(i),
                          i == 9 ? fixture.removal->moveToTrash(testing::foundNow({kept})).trashed
                                 : pairs(QStringLiteral("w%1").arg(i), 1),
                          false});
        {
            HistoryStore store(fixture.historyFolder);
            store.save(crafted + whole);
        }
        changeHistoryIndex(fixture.historyFolder, [](QJsonArray &entries) {
            for (qsizetype i = 0; i < 30; ++i) {
                QJsonObject object = entries.at(i).toObject();
                object.insert(QStringLiteral("count"), 3);
                entries.replace(i, object);
            }
        });

        AppState &state = fixture.state();
        QTRY_COMPARE(state.history(), whole.first(10));
        QCOMPARE(fixture.savedHistory(), whole.first(10));
        QTRY_COMPARE(state.historyRows().size(), 10);
        QVERIFY(putBackAndWait(state, state.history().at(9), putBackWait));
        QCOMPARE(fileText(kept), QByteArray("kept"));
        fixture.restart();
        QCOMPARE(fixture.state().history().first().summary, QStringLiteral("whole 0"));
    }

    // Two sessions of one user share the history: neither loses the other's sweep.
    void twoSessionsKeepEachOthersSweeps()
    {
        StateFixture first;
        StateFixture second(first.home.root());
        const QString a = first.home.writeText(first.home.homePath(QStringLiteral("Library/Caches/a")), "a");
        const QString b = first.home.writeText(first.home.homePath(QStringLiteral("Library/Caches/b")), "b");
        first.state().sweepSelected({trashItem(QStringLiteral("a"), {a})}, std::nullopt);
        second.state().sweepSelected({trashItem(QStringLiteral("b"), {b})}, std::nullopt);
        QTRY_VERIFY(!first.state().isSweeping() && !second.state().isSweeping());
        QCOMPARE(first.state().sweepProblem(), std::nullopt);
        QCOMPARE(second.state().sweepProblem(), std::nullopt);
        first.restart();
        QSet<QString> swept;
        for (const HistoryEntry &entry : first.state().history())
            for (const QString &path : entry.trashed.keys())
                swept.insert(path);
        QCOMPARE(swept, (QSet<QString>{a, b}));
    }

    // A sweep that ends leaves its entry and no journal, even one that freed
    // nothing (an empty file): the next start folds no second entry in.
    void aFinishedRemovalLeavesNoJournal()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        const QString cache = fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Caches/c")), "c");
        state.sweepSelected({trashItem(QStringLiteral("c"), {cache})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        const QString empty = fixture.home.writeText(fixture.home.homePath(QStringLiteral("Library/Caches/e")), "");
        state.sweepSelected({trashItem(QStringLiteral("e"), {empty})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(state.history().size(), 2);
        QTRY_VERIFY(folderEntries(fixture.historyFolder).filter(QStringLiteral(".journal")).isEmpty());
        fixture.restart();
        QCOMPARE(fixture.state().history().size(), 2);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(killedDriveSweep))
        return sweepOntoDriveUntilKilled(qEnvironmentVariable(killedSweepRoot), qEnvironmentVariable(killedDriveSweep));
    if (qEnvironmentVariableIsSet(killedSweepRoot))
        return sweepUntilKilled(qEnvironmentVariable(killedSweepRoot), qEnvironmentVariableIntValue(killedSweepAt),
                                qEnvironmentVariable(killedSweepPhase), qEnvironmentVariableIsSet(killedSweepTaken));
    TestHistoryKeeping test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_historykeeping.moc"
