// What Restore says when it can't bring an item back, and that it brings
// back what it can: items whose Trash record went or changed, a Trash whose
// info folder a mount covers, an item swept through a link that is gone
// since, and a drive that is away or mounted at another path.
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "platform/TrashInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

void useRealTrash(StateFixture &fixture)
{
    fixture.removalService = std::make_shared<FreedesktopTrash>(fixture.home.homePath(QStringLiteral(".local/share")));
}

HistoryEntry sweptEntry(AppState &state, const QStringList &paths)
{
    state.sweepSelected({trashItem(QStringLiteral("swept"), paths)}, std::nullopt);
    if (!QTest::qWaitFor([&] { return !state.isSweeping(); }) || state.history().isEmpty())
        return {};
    return state.history().first();
}


// The row as the settings page shows it once the disk has been asked again.
HistoryRow rowOnDisk(AppState &state, const HistoryEntry &entry)
{
    QSignalSpy rows(&state, &AppState::historyRowsChanged);
    state.refreshHistoryStates();
    rows.wait(5'000);
    return rowOf(state, entry);
}

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    // An item still in the Trash that Restore may not take says why beside
    // Restore, which stays; one that can come back, does.
    void restoreSaysWhyItLeftAnItem_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("sentence");  // empty: the item came back
        QTest::newRow("its record removed")
            << "remove record" << "The Trash no longer records where 1 item came from, so it was left there.";
        QTest::newRow("its record emptied by a power cut") << "empty record" << "";
        QTest::newRow("its record's text cut off as NUL bytes") << "NUL record" << "";
        QTest::newRow("its record changed")
            << "change record" << "The Trash now names another place for 1 item, so it was left there.";
        QTest::newRow("the info folder covered since")
            << "cover info" << "A file system is mounted on the Trash\u2019s info folder, which hides where 1 item came from.";
        QTest::newRow("the info folder covered during the sweep, still")
            << "covered during" << "";
        QTest::newRow("the info folder covered during the sweep only")
            << "covered during, then not"
            << "The Trash no longer records where 1 item came from, so it was left there.";
    }
    void restoreSaysWhyItLeftAnItem()
    {
        QFETCH(QString, change);
        QFETCH(QString, sentence);
        if (change.startsWith(QLatin1String("cover")) && !g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        useRealTrash(fixture);
        const QString info = home.homePath(QStringLiteral(".local/share/Trash/info"));
        QVERIFY(QDir().mkpath(info));
        std::unique_ptr<TmpfsMount> covering;
        if (change.startsWith(QLatin1String("covered during"))) {
            covering = std::make_unique<TmpfsMount>(info);
            QVERIFY(covering->isMounted());
        }
        const QString notes = home.writeText(home.homePath(QStringLiteral("Library/Caches/notes.db")), "mine");
        AppState &state = fixture.state();
        const HistoryEntry entry = sweptEntry(state, {notes});
        const QString inTrash = entry.trashed.value(notes);
        QVERIFY(exists(inTrash));
        const QString record = info + QStringLiteral("/notes.db.trashinfo");
        if (change == QLatin1String("remove record"))
            QVERIFY(QFile::remove(record));
        else if (change == QLatin1String("empty record"))
            home.writeText(record, QByteArray());
        else if (change == QLatin1String("NUL record"))
            home.writeText(record, QByteArray(80, '\0'));
        else if (change == QLatin1String("change record"))
            home.writeText(record, trashInfoText(home.homePath(QStringLiteral("elsewhere.db")), QDateTime::currentDateTime()));
        else if (change == QLatin1String("cover info"))
            covering = std::make_unique<TmpfsMount>(info);
        else if (change == QLatin1String("covered during, then not"))
            covering.reset();

        QVERIFY(putBackAndWait(state, entry));
        const HistoryRow row = rowOnDisk(state, entry);
        if (sentence.isEmpty()) {
            QCOMPARE(fileText(notes), QByteArray("mine"));
            QCOMPARE(row.putBackState, QStringLiteral("restored"));
            QVERIFY(state.restoreProblem().isEmpty());
            return;
        }
        QVERIFY(!exists(notes));
        QVERIFY(exists(inTrash));
        QCOMPARE(state.restoreProblem().value(entry.id), sentence);
        QCOMPARE(row.putBackState, QStringLiteral("available"));
        QVERIFY(row.canPutBack);
        QCOMPARE(row.shownProblem, sentence);
    }

    // Swept through a link onto another file system, the item went to that
    // file system's Trash; with the link removed since, it comes back to
    // its place there.
    void anItemSweptThroughALinkGoneSinceComesBack()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        useRealTrash(fixture);
        const QString volume = home.makeFolder(home.rootPath(QStringLiteral("Volumes/Data")));
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        const QString real = home.writeText(volume + QStringLiteral("/caches/blob"), "on the volume");
        const QString link = home.makeSymlink(home.homePath(QStringLiteral("Library/Caches/Linked")),
                                              volume + QStringLiteral("/caches"));
        const QString throughLink = link + QStringLiteral("/blob");
        AppState &state = fixture.state();
        const HistoryEntry entry = sweptEntry(state, {throughLink});
        QCOMPARE(entry.trashed.value(throughLink), volume + QStringLiteral("/.Trash-%1/files/blob").arg(::getuid()));
        QVERIFY(QFile::remove(link));

        QVERIFY(putBackAndWait(state, entry));
        QCOMPARE(fileText(real), QByteArray("on the volume"));
        QVERIFY(state.history().first().restored);
        QVERIFY(state.restoreProblem().isEmpty());
        QCOMPARE(rowOnDisk(state, entry).putBackState, QStringLiteral("restored"));
    }

    // Items swept from a drive go to the drive's own Trash. While it is
    // away the row keeps Restore, which says so; mounted again at another
    // path (and after a restart), Restore finds them there by the file
    // system and brings them back to that drive.
    void aDrivesItemsComeBackWhereverItIsMounted()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a loop device");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        useRealTrash(fixture);
        const QString image = home.rootPath(QStringLiteral("kiwi.img"));
        if (!LoopDrive::makeExt4(image))
            QSKIP("mkfs.ext4 is missing or failed: no drive image");
        const QString first = home.makeFolder(home.rootPath(QStringLiteral("media/KIWI")));
        auto drive = std::make_unique<LoopDrive>(image, first);
        if (!drive->isMounted())
            QSKIP("loop devices are unavailable here: the drive image can't be mounted");
        const QString photo = home.writeText(first + QStringLiteral("/Photos/old.jpg"), "a photo");
        const QString sweptTrash = first + QStringLiteral("/.Trash-%1/files/old.jpg").arg(::getuid());
        HistoryEntry entry = sweptEntry(fixture.state(), {photo});
        QCOMPARE(entry.trashed.value(photo), sweptTrash);
        QVERIFY(exists(sweptTrash));

        drive->unplug();
        AppState &state = fixture.state();
        QCOMPARE(rowOnDisk(state, entry).putBackState, QStringLiteral("available"));
        QVERIFY(putBackAndWait(state, entry));
        const QString away = QStringLiteral("1 item is on a drive that isn\u2019t connected. Connect it, then try again.");
        QCOMPARE(state.restoreProblem().value(entry.id), away);
        const HistoryRow row = rowOnDisk(state, entry);
        QCOMPARE(row.putBackState, QStringLiteral("available"));
        QVERIFY(row.canPutBack);
        QCOMPARE(row.shownProblem, away);

        // Plugged in again elsewhere, after a restart.
        fixture.restart();
        const QString second = home.makeFolder(home.rootPath(QStringLiteral("media/KIWI1")));
        drive = std::make_unique<LoopDrive>(image, second);
        QVERIFY(drive->isMounted());
        AppState &again = fixture.state();
        QTRY_VERIFY(!again.history().isEmpty());
        entry = again.history().first();
        QCOMPARE(rowOnDisk(again, entry).putBackState, QStringLiteral("available"));
        QVERIFY(putBackAndWait(again, entry));
        QCOMPARE(fileText(second + QStringLiteral("/Photos/old.jpg")), QByteArray("a photo"));
        QVERIFY(!exists(photo));  // the old mount path holds nothing of it
        QVERIFY(again.history().first().restored);
        QVERIFY(again.restoreProblem().isEmpty());
        QCOMPARE(rowOnDisk(again, entry).putBackState, QStringLiteral("restored"));
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
