/*
 * Tests FreedesktopTrash, and RecordingFileRemoval in one batch test. Items are moved into the
 * home Trash or a mounted volume's own Trash, or deleted permanently, and each outcome is checked.
 * Put back, dropping a claim whose move never came and rewriting an emptied record are tested too.
 * Targets come from foundNow, which pairs each path with an identity. The removal refuses an item
 * that changed since, holds a mount, is a subvolume, or holds the Trash or the link leading to it.
 * Tests needing mounts run only inside the private mount namespace entered in initTestCase, and
 * skip otherwise.
 */
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "platform/RecordingFileRemoval.h"
#include "platform/TrashInfo.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace tidwick;
using tidwick::testing::emptyAsAFileManagerWould;
using tidwick::testing::fileText;
using tidwick::testing::FixtureHome;
using tidwick::testing::folderEntries;
using tidwick::testing::foundNow;
using tidwick::testing::swapForLink;
using tidwick::testing::ImmutableFlag;
using tidwick::testing::TmpfsMount;

namespace {

// Set once in initTestCase; each test that mounts a tmpfs, bind mount or btrfs image skips when it
// is false.
bool g_privateMounts = false;

// lstat, so a link's own inode; 0 when nothing is at the path.
ino_t inode(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? st->st_ino : 0;
}

// Permission bits including setuid, setgid and sticky, read without following links; -1 when
// nothing is at the path.
int modeOf(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? int(st->st_mode & 07777) : -1;
}

// A home Trash under the fixture (same file system as its files).
struct TrashFixture {
    // Members are set up in declaration order: fx first, then dataHome from it, then trash from
    // dataHome. Moving fx below them would build paths from an unconstructed fixture.
    FixtureHome fx;
    QString dataHome = fx.rootPath(QStringLiteral("data/share"));
    FreedesktopTrash trash{dataHome};
    // Plain paths of the home Trash's two folders, for the checks.
    QString files = dataHome + QStringLiteral("/Trash/files");
    QString info = dataHome + QStringLiteral("/Trash/info");
};

} // namespace

// Lets PutBackResult be a QTest data column, as in putBackOnlyFromARealTrash_data.
Q_DECLARE_METATYPE(tidwick::PutBackResult)

class TestTrash : public QObject
{
    Q_OBJECT
private slots:
    // Entered once for the whole test case; the result decides which mount tests run.
    void initTestCase() { g_privateMounts = tidwick::testing::enterPrivateMountNamespace(); }

    void homeTrashIsCreatedPrivate()
    {
        TrashFixture t;
        QCOMPARE(t.trash.trashFilesFolder(), t.files);
        // The data home, the Trash folder and both its subfolders all have mode 0700.
        for (const QString &folder : {t.dataHome, t.dataHome + QStringLiteral("/Trash"), t.files, t.info})
            QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(FreedesktopTrash::dataHomeFor(QStringLiteral("/home/ann")).isEmpty(), false);
    }

    // The item is renamed (same inode), its .trashinfo names where it was,
    // and the map holds the absolute Trash path.
    void movesIntoTheHomeTrash()
    {
        TrashFixture t;
        const QString file = t.fx.writeFile(t.fx.homePath(QStringLiteral("Downloads/old setup.dmg")), 5000);
        // Taken before the move, so an equal inode afterwards shows a rename rather than a copy.
        const ino_t before = inode(file);
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({file}));
        QVERIFY(!outcome.error);
        QVERIFY(outcome.usedTrash);
        const QString trashed = t.files + QStringLiteral("/old setup.dmg");
        // The outcome maps the original path to the item's absolute path in the Trash.
        QCOMPARE(outcome.trashed, (QMap<QString, QString>{{file, trashed}}));
        QVERIFY(!exists(file));
        QCOMPARE(inode(trashed), before);
        const QByteArray info = fileText(t.info + QStringLiteral("/old setup.dmg.trashinfo"));
        QCOMPARE(trashInfoPath(info), std::optional<QString>(file));
        // The DeletionDate key starts a line and holds today's ISO date followed by 'T' and a
        // time.
        QVERIFY(info.contains("\nDeletionDate=" + QDate::currentDate().toString(Qt::ISODate).toLatin1() + "T"));
    }

    void takenNamesGetANumber()
    {
        TrashFixture t;
        const QString a = t.fx.writeText(t.fx.homePath(QStringLiteral("one/notes.txt")), "first");
        const QString b = t.fx.writeText(t.fx.homePath(QStringLiteral("two/notes.txt")), "second");
        // A file left in files/ without its .trashinfo still holds its name.
        t.trash.trashFilesFolder();
        // An orphan takes the name notes.2.txt in files/ without any .trashinfo.
        t.fx.writeText(t.files + QStringLiteral("/notes.2.txt"), "orphan");
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({a, b}));
        QCOMPARE(outcome.trashed.value(a), t.files + QStringLiteral("/notes.txt"));
        // notes.txt is taken by a in the same batch and notes.2.txt by the orphan, so b gets
        // notes.3.txt; the number goes before the extension.
        QCOMPARE(outcome.trashed.value(b), t.files + QStringLiteral("/notes.3.txt"));
        QCOMPARE(fileText(t.files + QStringLiteral("/notes.2.txt")), QByteArray("orphan"));
        QCOMPARE(fileText(t.files + QStringLiteral("/notes.3.txt")), QByteArray("second"));
        // Only the two moved items have records; the orphan is left as it was and gets none.
        QCOMPARE(folderEntries(t.info), (QStringList{"notes.3.txt.trashinfo", "notes.txt.trashinfo"}));
    }

    // Each item is reported before it is in the Trash, before its name is
    // claimed there (so every .trashinfo is named in a record); one that
    // stays is never reported.
    void eachMoveIsReportedAsItHappens()
    {
        TrashFixture t;
        const QString a = t.fx.writeText(t.fx.homePath(QStringLiteral("one/a.txt")), "a");
        const QString missing = t.fx.homePath(QStringLiteral("one/gone.txt"));
        const QString b = t.fx.writeText(t.fx.homePath(QStringLiteral("two/b.txt")), "b");
        QList<QPair<QString, QString>> reported;
        QList<bool> stillHome;
        QList<bool> claimed;  // its .trashinfo written when told
        // The callback gets each original path and its Trash path; returning true lets the move go
        // on. The missing file is never reported.
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({a, missing, b}), {}, [&](const QString &from, const QString &to) {
            reported.append({from, to});
            // At the moment of the report the item is still at its place and nothing is yet at its
            // Trash name.
            stillHome.append(exists(from) && !exists(to));
            claimed.append(exists(t.info + QLatin1Char('/') + fileName(to) + QStringLiteral(".trashinfo")));
            return true;
        });
        QCOMPARE(reported, (QList<QPair<QString, QString>>{{a, outcome.trashed.value(a)}, {b, outcome.trashed.value(b)}}));
        QCOMPARE(stillHome, (QList<bool>{true, true}));
        // No .trashinfo exists yet for either name when it is reported.
        QCOMPARE(claimed, (QList<bool>{false, false}));
        // holds is true only for the pair the move recorded: not for another original, nor for a
        // Trash path that differs.
        QVERIFY(t.trash.holds(outcome.trashed.value(a), a));
        QVERIFY(!t.trash.holds(outcome.trashed.value(a), b));
        QVERIFY(!t.trash.holds(outcome.trashed.value(b) + QStringLiteral("x"), b));
    }

    void linkGoesAsTheLink()
    {
        TrashFixture t;
        const QString target = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Projects/app")));
        t.fx.writeFile(target + QStringLiteral("/main.c"), 100);
        const QString link = t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Library/Caches/app")), target);
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({link}));
        QVERIFY(!outcome.error);
        const QString trashed = outcome.trashed.value(link);
        // The Trash entry is the link itself; the folder it leads to keeps its contents.
        QVERIFY(isSymlink(trashed));
        QCOMPARE(folderEntries(target), QStringList{"main.c"});
        QVERIFY(!exists(link));
    }

    // A part that cannot be moved stays whole, leaves no .trashinfo behind,
    // and does not stop the parts after it.
    void unmovablePartStays()
    {
        TrashFixture t;
        const QString locked = t.fx.writeText(t.fx.homePath(QStringLiteral("Locked/keep.txt")), "keep");
        const QString free = t.fx.writeText(t.fx.homePath(QStringLiteral("Free/go.txt")), "go");
        t.trash.trashFilesFolder();
        // The immutable flag on the parent folder keeps keep.txt from being renamed out; without
        // root or file system support the test is skipped.
        ImmutableFlag flag(t.fx.homePath(QStringLiteral("Locked")));
        if (!flag.isSet())
            QSKIP("the immutable flag needs root and a file system that has it");
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({locked, free}));
        // Only the free file moved; the locked one is named in the error, in curly quotes.
        QCOMPARE(outcome.trashed.keys(), QStringList{free});
        QVERIFY(outcome.error);
        QVERIFY(outcome.error->contains(QStringLiteral("“keep.txt” couldn’t be moved to the Trash.")));
        QCOMPARE(fileText(locked), QByteArray("keep"));
        // No record is left for the file that stayed.
        QCOMPARE(folderEntries(t.info), QStringList{"go.txt.trashinfo"});
    }

    // A relative path is refused even where it names something: it would
    // depend on the working folder.
    void missingOrRelativePathsMoveNothing()
    {
        TrashFixture t;
        const QString here = QDir::currentPath();
        // The guard restores the working folder even when a check below returns early.
        const auto back = qScopeGuard([&] { QDir::setCurrent(here); });
        // With the home as working folder, "relative/path" does name the file made below, so only
        // its relativeness can cause the refusal.
        QVERIFY(QDir::setCurrent(t.fx.home()));
        const QString relative = t.fx.writeText(t.fx.homePath(QStringLiteral("relative/path")), "stays");
        // A missing path with no identity, a relative path with a real identity, and the root
        // folder.
        const QList<RemovalTarget> targets{{t.fx.homePath(QStringLiteral("gone")), std::nullopt},
                                           {QStringLiteral("relative/path"), identityAt(relative)},
                                           {QStringLiteral("/"), identityAt(QStringLiteral("/"))}};
        // The same list in both modes: neither removes anything and each reports an error.
        for (const RemovalOutcome &outcome : {t.trash.moveToTrash(targets), t.trash.deletePermanently(targets)}) {
            QVERIFY(outcome.trashed.isEmpty());
            QVERIFY(outcome.error);
        }
        QVERIFY(folderEntries(t.info).isEmpty());
        QCOMPARE(fileText(relative), QByteArray("stays"));
    }

    // An item on another file system goes to that file system's own Trash,
    // by rename (the inode stays), with a path relative to the mount.
    void otherFileSystemUsesItsOwnTrash_data()
    {
        QTest::addColumn<QString>("shared");  // what $topdir/.Trash is beforehand
        QTest::addColumn<QString>("trashRoot");
        // With no shared Trash, or one without the sticky bit, or one that is a link, the item
        // goes to $topdir/.Trash-uid; only a sticky shared .Trash is used, as .Trash/uid.
        QTest::newRow("no shared Trash") << "" << ".Trash-%1";
        QTest::newRow("shared Trash with sticky bit") << "sticky" << ".Trash/%1";
        QTest::newRow("shared Trash without sticky bit") << "plain" << ".Trash-%1";
        QTest::newRow("shared Trash is a link") << "link" << ".Trash-%1";
    }
    void otherFileSystemUsesItsOwnTrash()
    {
        QFETCH(QString, shared);
        QFETCH(QString, trashRoot);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        TrashFixture t;
        const QString volume = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("Volumes/Stick")));
        // A tmpfs at the volume puts the file on another file system than the home Trash.
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        const QString sharedPath = volume + QStringLiteral("/.Trash");
        if (shared == QLatin1String("sticky") || shared == QLatin1String("plain")) {
            QVERIFY(QDir().mkdir(sharedPath));
            QVERIFY(::chmod(QFile::encodeName(sharedPath).constData(),
                            shared == QLatin1String("sticky") ? 01777 : 0777) == 0);
        } else if (shared == QLatin1String("link")) {
            const QString elsewhere = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("elsewhere")));
            ::chmod(QFile::encodeName(elsewhere).constData(), 01777);
            t.fx.makeSymlink(sharedPath, elsewhere);
        }
        const QString file = t.fx.writeText(volume + QStringLiteral("/photos/beach.jpg"), "sand");
        const ino_t before = inode(file);

        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({file}));
        // The expected Trash root; for uid 1000 and the first row it is volume + "/.Trash-1000".
        const QString root = volume + QLatin1Char('/') + trashRoot.arg(::getuid());
        QCOMPARE(outcome.trashed.value(file), root + QStringLiteral("/files/beach.jpg"));
        QCOMPARE(inode(root + QStringLiteral("/files/beach.jpg")), before);
        QCOMPARE(modeOf(root), 0700);
        // The record's Path is relative to the volume's top: "photos/beach.jpg".
        QCOMPARE(trashInfoPath(fileText(root + QStringLiteral("/info/beach.jpg.trashinfo"))),
                 std::optional<QString>(QStringLiteral("photos/beach.jpg")));
        // Nothing went to the home Trash, and nothing went through the link.
        QVERIFY(folderEntries(t.files).isEmpty());
        if (shared == QLatin1String("link"))
            QVERIFY(folderEntries(t.fx.rootPath(QStringLiteral("elsewhere"))).isEmpty());

        // Putting it back reads the relative path against the volume.
        QCOMPARE(t.trash.putBack(outcome.trashed.value(file), file), PutBackResult::restored);
        QCOMPARE(fileText(file), QByteArray("sand"));
        // The record is removed once the item is back.
        QVERIFY(folderEntries(root + QStringLiteral("/info")).isEmpty());
    }

    // A volume whose own Trash folder was planted by someone else (a link)
    // gets nothing: the item stays where it is rather than being copied.
    void plantedVolumeTrashIsRefused()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        TrashFixture t;
        const QString volume = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("Volumes/Stick")));
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        const QString elsewhere = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("elsewhere")));
        // The volume's own .Trash-uid is a link to a folder outside the volume.
        t.fx.makeSymlink(volume + QStringLiteral("/.Trash-%1").arg(::getuid()), elsewhere);
        const QString file = t.fx.writeText(volume + QStringLiteral("/a.txt"), "a");
        const QString mountPoint = volume;

        // Both the file and the volume's top itself are offered; neither moves.
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({file, mountPoint}));
        QVERIFY(outcome.trashed.isEmpty());
        QVERIFY(outcome.error);
        QCOMPARE(fileText(file), QByteArray("a"));
        // Nothing was written through the link, and nothing was copied to the home Trash.
        QVERIFY(folderEntries(elsewhere).isEmpty());
        QVERIFY(folderEntries(t.files).isEmpty());
    }

    // Between the scan and the removal the target may have changed: only
    // the object the scan found goes, in either mode, and what stands in
    // its place now is never touched nor brought into the Trash.
    void onlyTheObjectFoundIsRemoved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("reason");  // empty: the target goes
        const QString changed = QStringLiteral("It changed after the scan, so it was left alone.");
        const QString mounted = QStringLiteral("A file system is mounted there, so it was left alone.");
        // Every change is run once in Trash mode and once in delete mode.
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("unchanged, %s", mode) << "none" << toTrash << "";
            // Caches becomes a link before the scan, so the path found already went through it,
            // and the part still goes.
            QTest::addRow("place linked before the scan, %s", mode) << "linked before" << toTrash << "";
            QTest::addRow("parent swapped for a link, %s", mode) << "swap parent" << toTrash << changed;
            QTest::addRow("replaced by another folder, %s", mode) << "replace" << toTrash << changed;
            QTest::addRow("no identity recorded, %s", mode) << "no identity" << toTrash << changed;
            QTest::addRow("tmpfs mounted on it, %s", mode) << "tmpfs" << toTrash << mounted;
            QTest::addRow("bind mount on it, %s", mode) << "bind" << toTrash << mounted;
        }
    }
    void onlyTheObjectFoundIsRemoved()
    {
        QFETCH(QString, change);
        QFETCH(bool, toTrash);
        QFETCH(QString, reason);
        const bool mounts = change == QLatin1String("tmpfs") || change == QLatin1String("bind");
        if (mounts && !g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        const QString caches = t.fx.homePath(QStringLiteral("Library/Caches"));
        const QString part = caches + QStringLiteral("/com.baz");
        // Caches is replaced by a link to another folder before foundNow, so the recorded identity
        // is the one reached through the link.
        if (change == QLatin1String("linked before")) {
            const QString moved = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("Other disk/Caches")));
            QVERIFY(QDir(caches).removeRecursively());
            t.fx.makeSymlink(caches, moved);
        }
        t.fx.writeText(part + QStringLiteral("/blob"), "cache");
        // What stands at the path when the removal comes, if not the part.
        const QString outside = t.fx.writeText(t.fx.rootPath(QStringLiteral("outside/com.baz/precious")), "keep");
        std::optional<TmpfsMount> tmpfs;
        // The targets are taken here, before any change below.
        QList<RemovalTarget> targets = foundNow({part});
        if (change == QLatin1String("swap parent")) {
            // Caches is swapped for a link to "outside", so the part's path now reaches
            // outside/com.baz with its precious file.
            QVERIFY(swapForLink(t.fx, caches, t.fx.rootPath(QStringLiteral("outside"))));
        } else if (change == QLatin1String("replace")) {
            // The scanned folder is moved aside and a new one with the same name takes its place.
            QVERIFY(QDir().rename(part, part + QStringLiteral(".before")));
            t.fx.writeText(part + QStringLiteral("/precious"), "keep");
        } else if (change == QLatin1String("no identity")) {
            // Without an identity the item is refused as changed, though it is the same folder.
            targets.first().identity.reset();
        } else if (change == QLatin1String("tmpfs")) {
            tmpfs.emplace(part);
            QVERIFY(tmpfs->isMounted());
            t.fx.writeText(part + QStringLiteral("/precious"), "keep");
            targets = foundNow({part});  // even a list made after the mount
        } else if (change == QLatin1String("bind")) {
            // Bind-mounts outside/com.baz (the precious file's path with its last part removed)
            // onto the part.
            QVERIFY(::mount(QFile::encodeName(outside.section(QLatin1Char('/'), 0, -2)).constData(),
                            QFile::encodeName(part).constData(), nullptr, MS_BIND, nullptr) == 0);
            targets = foundNow({part});
        }
        // Declared after the fixture, so the bind mount is detached before the fixture's folders
        // go, even when a check returns early.
        const auto unbind = qScopeGuard([&] {
            if (change == QLatin1String("bind"))
                ::umount2(QFile::encodeName(part).constData(), MNT_DETACH);
        });

        const RemovalOutcome outcome = toTrash ? t.trash.moveToTrash(targets) : t.trash.deletePermanently(targets);
        if (reason.isEmpty()) {
            QVERIFY(!outcome.error);
            QVERIFY(!exists(part));
            // Only Trash mode fills the trashed map; deleting leaves it empty.
            QCOMPARE(outcome.trashed.keys(), toTrash ? QStringList{part} : QStringList());
            // The Caches link survives in the "linked before" row; elsewhere Caches stays a plain
            // folder.
            QCOMPARE(isSymlink(caches), change == QLatin1String("linked before"));
            return;
        }
        QVERIFY(outcome.trashed.isEmpty());
        // The error is the curly-quoted name, the verb for the mode, then the row's reason.
        QCOMPARE(outcome.error, std::optional(QStringLiteral("\u201Ccom.baz\u201D couldn\u2019t be ")
                                              + (toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"))
                                              + QStringLiteral(". ") + reason));
        QCOMPARE(fileText(outside), QByteArray("keep"));
        // With no identity the scanned folder itself stays with its blob; in every other row what
        // now stands at the path keeps its precious file.
        const bool same = change == QLatin1String("no identity");
        QCOMPARE(fileText(part + (same ? QStringLiteral("/blob") : QStringLiteral("/precious"))),
                 same ? QByteArray("cache") : QByteArray("keep"));
        // Nothing reached the Trash.
        QVERIFY(folderEntries(t.trash.trashFilesFolder()).isEmpty());
    }

    // A batch checks each item as it claims its name and moves it a sync
    // later: what moves is still the object it checked (device and inode).
    // What took its place in between, as the batch synced or right before
    // the rename, stays where it is now, untouched and out of the Trash,
    // its claim released: a new cache folder the application made after
    // moving the old one aside, or the ignored ~/Projects moved there. The
    // items around it go; the folder that was checked is no longer there.
    void aBatchMovesWhatItChecked_data()
    {
        QTest::addColumn<bool>("projects");  // else the cache made again
        QTest::addColumn<bool>("atRename");  // else as the batch syncs
        for (const bool atRename : {false, true}) {
            const char *when = atRename ? "right before its rename" : "as the batch syncs";
            QTest::addRow("the cache made again, %s", when) << false << atRename;
            QTest::addRow("the ignored Projects moved into its place, %s", when) << true << atRename;
        }
    }
    void aBatchMovesWhatItChecked()
    {
        QFETCH(bool, projects);
        QFETCH(bool, atRename);
        TrashFixture t;
        QStringList parts;
        for (const char *name : {"com.a", "com.swap", "com.b"}) {
            parts.append(t.fx.homePath(QStringLiteral("Library/Caches/") + QLatin1String(name)));
            t.fx.writeText(parts.last() + QStringLiteral("/blob"), "cache");
        }
        const QString part = parts.at(1);
        const QString ignored = t.fx.homePath(QStringLiteral("Projects"));
        t.fx.writeText(ignored + QStringLiteral("/site/index.html"), "mine");
        bool swapped = false;
        // Runs once only. With projects, the part is removed and ~/Projects renamed into its
        // place; otherwise the part is renamed to ".old" and a fresh folder made there. swapped is
        // true only if every step worked, a non-empty returned path counting as written.
        const auto swap = [&] {
            if (swapped)
                return;
            swapped = projects ? QDir(part).removeRecursively() && QDir().rename(ignored, part)
                               : QDir().rename(part, part + QStringLiteral(".old"))
                                     && !t.fx.writeText(part + QStringLiteral("/fresh"), "new").isEmpty();
        };
        // The recording removal has its own Trash under the fixture root; its hook fires around
        // each move, and for the part, before its rename (moved false), the swap is done.
        RecordingFileRemoval recording(t.fx.rootPath(QStringLiteral("Trash")));
        recording.setAroundMove([&](const QString &path, bool moved) {
            if (path == part && !moved)
                swap();
        });
        // The recording removal is used when the swap must come right before the rename; otherwise
        // the fixture's Trash is used and the swap comes in the sync callback.
        FileRemoval &removal = atRename ? static_cast<FileRemoval &>(recording) : t.trash;
        // Taken from whichever removal is used, so the checks look at the right Trash.
        const QString files = removal.trashFilesFolder();
        QStringList told;

        // Arguments: the targets, the ignored ~/Projects, a report callback that records each name
        // pair, and a sync callback; both callbacks return true to go on.
        const RemovalOutcome outcome = removal.moveToTrash(
            foundNow(parts), {ignored},
            [&](const QString &from, const QString &to) {
                told.append(fileName(from) + QStringLiteral(" -> ") + fileName(to));
                return true;
            },
            [&] {
                if (!atRename)
                    swap();
                return true;
            });
        // Without the swap the test would prove nothing.
        QVERIFY(swapped);
        QCOMPARE(outcome.error, std::optional(QStringLiteral("\u201Ccom.swap\u201D couldn\u2019t be moved to the "
                                                             "Trash. It changed after the scan, so it was left alone.")));
        // The items on either side of the swapped one still go.
        QCOMPARE(outcome.trashed.keys(), (QStringList{parts.at(0), parts.at(2)}));
        QCOMPARE(folderEntries(files), (QStringList{"com.a", "com.b"}));
        // Only their records remain: the swapped item's claim was released.
        QCOMPARE(folderEntries(parentFolder(files) + QStringLiteral("/info")),
                 (QStringList{"com.a.trashinfo", "com.b.trashinfo"}));
        if (projects) {
            QCOMPARE(folderEntries(part), QStringList{"site"});
            QCOMPARE(fileText(part + QStringLiteral("/site/index.html")), QByteArray("mine"));
        } else {
            QCOMPARE(folderEntries(part), QStringList{"fresh"});
            QCOMPARE(fileText(part + QStringLiteral("/fresh")), QByteArray("new"));
            QCOMPARE(fileText(part + QStringLiteral(".old/blob")), QByteArray("cache"));
        }
        // What went into the Trash in its place and came back is taken back from the record.
        QStringList written{"com.a -> com.a", "com.swap -> com.swap", "com.b -> com.b"};
        // When the swap comes at the rename, com.swap is reported a second time right after its
        // first report, with an empty destination, as its claim is taken back.
        if (atRename)
            written.insert(2, QStringLiteral("com.swap -> "));
        QCOMPARE(told, written);
    }

    // A folder with a file system mounted anywhere below it stays whole in
    // either mode: moved to the Trash it would carry the mount along, and
    // emptying the Trash as a file manager does would then delete what the
    // mount holds. A mount beside it, whose path merely starts the same,
    // stops nothing.
    void aFolderHoldingAMountStaysWhole_data()
    {
        QTest::addColumn<QString>("kind");    // "tmpfs" or "bind"
        QTest::addColumn<QString>("where");   // the mount point, below Library/Caches
        QTest::addColumn<bool>("linkedPlace");  // Library/Caches links to another folder
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<bool>("stays");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("tmpfs just below, %s", mode) << "tmpfs" << "com.f/b" << false << toTrash << true;
            QTest::addRow("bind mount just below, %s", mode) << "bind" << "com.f/b" << false << toTrash << true;
            QTest::addRow("tmpfs deep below, %s", mode) << "tmpfs" << "com.f/x/y/z" << false << toTrash << true;
            QTest::addRow("bind mount below a linked place, %s", mode)
                << "bind" << "com.f/b" << true << toTrash << true;
            // com.f2 merely begins with the same text as com.f; a mount inside com.f2 does not
            // stop com.f from going.
            QTest::addRow("bind mount beside it, %s", mode) << "bind" << "com.f2/b" << false << toTrash << false;
        }
    }
    void aFolderHoldingAMountStaysWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(bool, linkedPlace);
        QFETCH(bool, toTrash);
        QFETCH(bool, stays);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        const QString caches = t.fx.homePath(QStringLiteral("Library/Caches"));
        if (linkedPlace) {
            QVERIFY(QDir(caches).removeRecursively());
            t.fx.makeSymlink(caches, t.fx.makeFolder(t.fx.rootPath(QStringLiteral("Other disk/Caches"))));
        }
        const QString part = caches + QStringLiteral("/com.f");
        t.fx.writeText(part + QStringLiteral("/blob"), "cache");
        // The mount point's folder, inside com.f or, in the last row, inside com.f2.
        const QString mountPoint = t.fx.makeFolder(caches + QLatin1Char('/') + where);
        // What the mount shows, and where it really lives.
        const QString shared = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("outside/shared")));
        std::optional<TmpfsMount> tmpfs;
        if (kind == QLatin1String("tmpfs")) {
            tmpfs.emplace(mountPoint);
            QVERIFY(tmpfs->isMounted());
        } else {
            QVERIFY(::mount(QFile::encodeName(shared).constData(), QFile::encodeName(mountPoint).constData(),
                            nullptr, MS_BIND, nullptr) == 0);
        }
        // Declared after the fixture, so the bind mount is detached before the fixture is removed,
        // even on an early return.
        const auto unbind = qScopeGuard([&] {
            if (kind == QLatin1String("bind"))
                ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
        });
        // Written after mounting, so it lives in what the mount shows.
        const QString precious = t.fx.writeText(mountPoint + QStringLiteral("/precious"), "keep");
        const QList<RemovalTarget> targets = foundNow({part});

        const RemovalOutcome outcome = toTrash ? t.trash.moveToTrash(targets) : t.trash.deletePermanently(targets);
        // If the mount had been carried into the Trash, this emptying would delete what the mount
        // holds; the checks below come after it.
        emptyAsAFileManagerWould(t.trash.trashFilesFolder());

        // For a bind mount, the folder it shows is checked at its real place too.
        if (kind == QLatin1String("bind"))
            QCOMPARE(fileText(shared + QStringLiteral("/precious")), QByteArray("keep"));
        QCOMPARE(fileText(precious), QByteArray("keep"));
        // The mount beside it stops nothing: com.f goes without an error.
        if (!stays) {
            QVERIFY(!outcome.error);
            QVERIFY(!exists(part));
            return;
        }
        QCOMPARE(outcome.error, std::optional(QStringLiteral("\u201Ccom.f\u201D couldn\u2019t be ")
                                              + (toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"))
                                              + QStringLiteral(". A file system is mounted inside it, so it was left alone.")));
        QVERIFY(outcome.trashed.isEmpty());
        // The item stays whole, with its own blob.
        QCOMPARE(fileText(part + QStringLiteral("/blob")), QByteArray("cache"));
    }

    // On btrfs a subvolume is a folder with a device of its own, though
    // nothing is mounted there. One offered as an item is refused for what
    // it is; a file inside one that is not mounted can go to no Trash (the
    // home Trash and the mount's are in another subvolume) and stays, while
    // deleting it works.
    void subvolumesAreNamedForWhatTheyAre_data()
    {
        QTest::addColumn<QString>("item");  // below the home on btrfs
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("error");  // empty: the item goes
        const QString trashed = QStringLiteral("\u201Ccom.sub\u201D couldn\u2019t be moved to the Trash. ");
        const QString removed = QStringLiteral("\u201Ccom.sub\u201D couldn\u2019t be removed. ");
        const QString ownVolume = QStringLiteral("It is a separate subvolume, so it was left alone.");
        QTest::newRow("a subvolume, Trash") << "Library/Caches/com.sub" << true << trashed + ownVolume;
        QTest::newRow("a subvolume, delete") << "Library/Caches/com.sub" << false << removed + ownVolume;
        QTest::newRow("file in a subvolume, Trash")
            << "Library/Caches/com.sub/blob" << true
            << "\u201Cblob\u201D couldn\u2019t be moved to the Trash. It is in a separate subvolume, where no Trash "
               "can take it, so it stays where it is.";
        QTest::newRow("file in a subvolume, delete") << "Library/Caches/com.sub/blob" << false << "";
        QTest::newRow("file beside it, Trash") << "Library/Caches/plain.bin" << true << "";
        // Delete mode never enters another device; what it leaves is named.
        QTest::newRow("folder holding a subvolume, delete") << "Library/Caches" << false << removed + ownVolume;
    }
    void subvolumesAreNamedForWhatTheyAre()
    {
        QFETCH(QString, item);
        QFETCH(bool, toTrash);
        QFETCH(QString, error);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        // A btrfs image on a loop device mounted at the volume; skipped where the tools or device
        // are missing.
        const QString volume = fx.makeFolder(fx.rootPath(QStringLiteral("btrfs")));
        tidwick::testing::BtrfsMount btrfs(fx.rootPath(QStringLiteral("btrfs.img")), volume);
        if (!btrfs.isMounted())
            QSKIP("needs mkfs.btrfs and a loop device");
        const QString home = volume + QStringLiteral("/home");
        const QString caches = fx.makeFolder(home + QStringLiteral("/Library/Caches"));
        QVERIFY(tidwick::testing::BtrfsMount::makeSubvolume(caches + QStringLiteral("/com.sub")));
        fx.writeText(caches + QStringLiteral("/com.sub/blob"), "cache");
        fx.writeText(caches + QStringLiteral("/plain.bin"), "plain");
        // A Trash whose data home is under the btrfs home, outside com.sub.
        FreedesktopTrash trash(home + QStringLiteral("/.local/share"));
        const QString path = home + QLatin1Char('/') + item;
        const QList<RemovalTarget> targets = foundNow({path});

        const RemovalOutcome outcome = toTrash ? trash.moveToTrash(targets) : trash.deletePermanently(targets);
        if (error.isEmpty()) {
            QVERIFY(!outcome.error);
            QVERIFY(!exists(path));
            // One trashed entry in Trash mode, none when deleting.
            QCOMPARE(outcome.trashed.size(), toTrash ? 1 : 0);
            return;
        }
        QCOMPARE(outcome.error, std::optional(error));
        QVERIFY(outcome.trashed.isEmpty());
        QCOMPARE(fileText(caches + QStringLiteral("/com.sub/blob")), QByteArray("cache"));
        QVERIFY(folderEntries(trash.trashFilesFolder()).isEmpty());
        // The volume's own Trash is either absent or has nothing in files/.
        QVERIFY(!exists(volume + QStringLiteral("/.Trash-%1/files").arg(::getuid()))
                || folderEntries(volume + QStringLiteral("/.Trash-%1/files").arg(::getuid())).isEmpty());
    }

    void putBackRestoresAndForgetsTheInfo()
    {
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("Deep/er/notes.txt")), "mine");
        // A dangling link, so putting back must restore the link itself.
        const QString link = t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Deep/link")), QStringLiteral("/nowhere"));
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({file, link}));
        // The whole Deep folder is removed, so putBack must make the missing parent folders again.
        QVERIFY(QDir(t.fx.homePath(QStringLiteral("Deep"))).removeRecursively());

        QCOMPARE(t.trash.putBack(outcome.trashed.value(file), file), PutBackResult::restored);
        QCOMPARE(t.trash.putBack(outcome.trashed.value(link), link), PutBackResult::restored);
        QCOMPARE(fileText(file), QByteArray("mine"));
        QVERIFY(isSymlink(link));
        QVERIFY(folderEntries(t.files).isEmpty());
        QVERIFY(folderEntries(t.info).isEmpty());
        // Done once; the Trash no longer holds it.
        QCOMPARE(t.trash.putBack(outcome.trashed.value(file), file), PutBackResult::notInTrash);
    }

    void putBackNeverReplaces()
    {
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("notes.txt")), "old");
        const QString trashed = t.trash.moveToTrash(foundNow({file})).trashed.value(file);
        t.fx.writeText(file, "new");
        // Something now stands at the original place: the put back refuses, and both files and the
        // record stay.
        QCOMPARE(t.trash.putBack(trashed, file), PutBackResult::inTheWay);
        QCOMPARE(fileText(file), QByteArray("new"));
        QCOMPARE(fileText(trashed), QByteArray("old"));
        QCOMPARE(folderEntries(t.info), QStringList{"notes.txt.trashinfo"});
    }

    // After the Trash was emptied, another program may give the same name to
    // something else: that item is not ours to put back.
    void putBackLeavesAnotherItemWithTheSameName()
    {
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("a/notes.txt")), "mine");
        const QString trashed = t.trash.moveToTrash(foundNow({file})).trashed.value(file);
        // Removing the whole Trash folder empties it.
        QVERIFY(QDir(t.dataHome + QStringLiteral("/Trash")).removeRecursively());  // emptied
        QCOMPARE(t.trash.putBack(trashed, file), PutBackResult::notInTrash);

        const QString other = t.fx.writeText(t.fx.homePath(QStringLiteral("b/notes.txt")), "theirs");
        // The name is free again, so another program's item gets the same Trash path.
        QCOMPARE(t.trash.moveToTrash(foundNow({other})).trashed.value(other), trashed);
        // Its record names its own place: that is all the Trash can tell of it.
        QCOMPARE(t.trash.putBack(trashed, file), PutBackResult::recordedElsewhere);
        // Nothing was put at the first file's place.
        QVERIFY(!exists(file));
        QCOMPARE(fileText(trashed), QByteArray("theirs"));
    }

    void putBackRefusesPathsOutsideATrash()
    {
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("x.txt")), "x");
        // A path outside any Trash is refused, and the file stays.
        QCOMPARE(t.trash.putBack(file, t.fx.homePath(QStringLiteral("y.txt"))), PutBackResult::notInTrash);
        QVERIFY(exists(file));
    }

    // Put back takes an item only out of a real Trash whose info/ names the
    // place it goes to, whatever a (crafted) history says.
    void putBackOnlyFromARealTrash_data()
    {
        QTest::addColumn<QString>("craft");
        QTest::addColumn<PutBackResult>("result");  // what the put back says of it
        QTest::newRow("a folder named files elsewhere") << "files elsewhere" << PutBackResult::notInTrash;
        QTest::newRow("home Trash without its .trashinfo") << "no info" << PutBackResult::noRecord;
        QTest::newRow(".trashinfo naming another place") << "other place" << PutBackResult::recordedElsewhere;
        QTest::newRow(".trashinfo that is a link") << "info link" << PutBackResult::noRecord;
        QTest::newRow(".Trash-uid not at a mount's top") << "not a mount" << PutBackResult::notInTrash;
        QTest::newRow("another user's .Trash-uid") << "other uid" << PutBackResult::notInTrash;
    }
    void putBackOnlyFromARealTrash()
    {
        QFETCH(QString, craft);
        QFETCH(PutBackResult, result);
        TrashFixture t;
        const QString target = t.fx.homePath(QStringLiteral("Documents/report.txt"));
        // A valid record naming the target, used by the "files elsewhere" and "info link" rows.
        const QByteArray info = trashInfoText(target, QDateTime::currentDateTime());
        QString item;
        if (craft == QLatin1String("files elsewhere")) {
            item = t.fx.writeText(t.fx.homePath(QStringLiteral("Downloads/files/report.txt")), "x");
            t.fx.writeText(t.fx.homePath(QStringLiteral("Downloads/info/report.txt.trashinfo")), info);
        } else if (craft == QLatin1String("not a mount") || craft == QLatin1String("other uid")) {
            // .Trash-uid under Downloads, which is not a mount's top, or one named for uid + 1;
            // each holds a record whose Path is relative.
            const QString root = t.fx.homePath(craft == QLatin1String("not a mount")
                                                   ? QStringLiteral("Downloads/.Trash-%1").arg(::getuid())
                                                   : QStringLiteral("Downloads/.Trash-%1").arg(::getuid() + 1));
            item = t.fx.writeText(root + QStringLiteral("/files/report.txt"), "x");
            t.fx.writeText(root + QStringLiteral("/info/report.txt.trashinfo"),
                           trashInfoText(QStringLiteral("../Documents/report.txt"), QDateTime()));
        } else {
            // The other rows use the home Trash. With "no info" no record is written; the other
            // two plant a record naming another place, or a link to a planted record.
            t.trash.trashFilesFolder();
            item = t.fx.writeText(t.files + QStringLiteral("/report.txt"), "x");
            const QString infoFile = t.info + QStringLiteral("/report.txt.trashinfo");
            if (craft == QLatin1String("other place"))
                t.fx.writeText(infoFile, trashInfoText(t.fx.homePath(QStringLiteral("elsewhere.txt")), {}));
            else if (craft == QLatin1String("info link"))
                t.fx.makeSymlink(infoFile, t.fx.writeText(t.fx.homePath(QStringLiteral("planted.trashinfo")), info));
        }
        // Whatever the refusal, the item stays in place and nothing appears at the target.
        QCOMPARE(t.trash.putBack(item, target), result);
        QCOMPARE(fileText(item), QByteArray("x"));
        QVERIFY(!exists(target));
    }

    // A NUL would cut the path short once handed to the system, even where
    // a .trashinfo (percent-encoded) names the same.
    void putBackRefusesPathsHoldingNul()
    {
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("notes.txt")), "mine");
        const QString trashed = t.trash.moveToTrash(foundNow({file})).trashed.value(file);
        const QString cutShort = t.fx.homePath(QStringLiteral("Library/LaunchAgents/agent.plist"));
        // A NUL inside the path: handed to the system, it would name cutShort.
        const QString withNul = cutShort + QChar(0) + QStringLiteral(".ignored");
        const QString info = t.info + QStringLiteral("/notes.txt.trashinfo");
        // The honest record is kept to be written back before the last put back.
        const QByteArray honest = fileText(info);
        t.fx.writeText(info, trashInfoText(withNul, QDateTime::currentDateTime()));
        // The record holds the NUL percent-encoded, and trashInfoPath decodes it back.
        QCOMPARE(trashInfoPath(fileText(info)), std::optional<QString>(withNul));
        QCOMPARE(t.trash.putBack(trashed, withNul), PutBackResult::failed);
        t.fx.writeText(info, honest);
        // A NUL in the Trash path fails as well.
        QCOMPARE(t.trash.putBack(trashed + QChar(0) + QStringLiteral("x"), file), PutBackResult::failed);
        QVERIFY(!exists(cutShort));
        // With the honest record and clean paths the put back works, so the earlier refusals
        // changed nothing.
        QCOMPARE(t.trash.putBack(trashed, file), PutBackResult::restored);
    }

    // A run killed between writing a move down and making it leaves the
    // item's .trashinfo behind: it goes when nothing reached that name and
    // it names the item's place; anything else stays.
    void aClaimWhoseMoveNeverCameIsForgotten_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("claimed, never moved") << "claimed" << true;
        QTest::newRow("claimed, killed before its text") << "empty" << true;
        QTest::newRow("claimed, its text cut off by a power cut") << "NUL bytes" << true;
        QTest::newRow("another program's claim we can't read") << "unreadable" << false;
        QTest::newRow("the item is in the Trash") << "moved" << false;
        QTest::newRow("it names another place") << "other place" << false;
        QTest::newRow("another program's file holds the name") << "held" << false;
    }
    void aClaimWhoseMoveNeverCameIsForgotten()
    {
        QFETCH(QString, left);
        QFETCH(bool, forgotten);
        TrashFixture t;
        const QString item = t.fx.writeText(t.fx.homePath(QStringLiteral("Library/Caches/app/part")), "part");
        t.trash.trashFilesFolder();
        const QString trashPath = t.files + QStringLiteral("/part");
        const QString infoFile = t.info + QStringLiteral("/part.trashinfo");
        // The record names the item's place, except in the "other place" row.
        const QString named = left == QLatin1String("other place") ? t.fx.homePath(QStringLiteral("elsewhere/part")) : item;
        if (left == QLatin1String("empty"))
            t.fx.writeText(infoFile, QByteArray());
        else if (left == QLatin1String("NUL bytes"))
            t.fx.writeText(infoFile, QByteArray(64, '\0'));
        else if (left == QLatin1String("unreadable"))
            t.fx.writeText(infoFile, "[Trash Info]\nPath=");
        else
            t.fx.writeText(infoFile, trashInfoText(named, QDateTime::currentDateTime()));
        // "moved": the item really is in the Trash under the recorded name.
        if (left == QLatin1String("moved"))
            QVERIFY(QDir().rename(item, trashPath));
        else if (left == QLatin1String("held"))
            t.fx.writeText(trashPath, "someone else's");

        // The record is removed only in the rows marked forgotten; the item itself is never
        // touched.
        t.trash.forgetUnmoved(trashPath, item);
        QCOMPARE(exists(infoFile), !forgotten);
        QCOMPARE(fileText(left == QLatin1String("moved") ? trashPath : item), QByteArray("part"));
        // A path outside any Trash changes nothing, so the record's state matches the first check.
        t.trash.forgetUnmoved(t.fx.homePath(QStringLiteral("part")), item);  // not in a Trash: nothing
        QCOMPARE(exists(infoFile), !forgotten);
    }

    // A power cut keeps a move and loses the text of its .trashinfo: the
    // record is written again, whole, from what the caller knows of the
    // move, and the item comes back. What the cut did not leave (no record,
    // one with text, no item, no real Trash) stays as it is.
    void anEmptiedRecordIsWrittenAgain_data()
    {
        QTest::addColumn<QString>("left");     // what the record is before
        QTest::addColumn<bool>("onADrive");    // in a Trash at a mount's top
        QTest::addColumn<QString>("written");  // the place it names after; empty: not written
        QTest::newRow("emptied") << "empty" << false << "photos/beach.jpg";
        QTest::newRow("NUL bytes where its text was") << "NUL bytes" << false << "photos/beach.jpg";
        QTest::newRow("emptied, in a drive's own Trash") << "empty" << true << "photos/beach.jpg";
        QTest::newRow("missing") << "missing" << false << "";
        QTest::newRow("whole") << "whole" << false << "";
        QTest::newRow("naming another place") << "another place" << false << "";
        QTest::newRow("emptied, its item gone from the Trash") << "no item" << false << "";
        QTest::newRow("emptied, beside a folder named files that is no Trash") << "no Trash" << false << "";
    }
    void anEmptiedRecordIsWrittenAgain()
    {
        QFETCH(QString, left);
        QFETCH(bool, onADrive);
        QFETCH(QString, written);
        if (onADrive && !g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a tmpfs");
        TrashFixture t;
        // The top is either a tmpfs volume or the home itself, "." being removed by cleanPath
        // below.
        const QString top = onADrive ? t.fx.makeFolder(t.fx.rootPath(QStringLiteral("Volumes/Stick")))
                                     : t.fx.homePath(QStringLiteral("."));
        std::optional<TmpfsMount> mount;
        if (onADrive) {
            mount.emplace(top);
            QVERIFY(mount->isMounted());
        }
        const QString file = t.fx.writeText(QDir::cleanPath(top + QStringLiteral("/photos/beach.jpg")), "sand");
        QString trashed;
        // "no Trash": a files/ folder under Downloads that is no Trash, with the original removed
        // as if moved.
        if (left == QLatin1String("no Trash")) {
            trashed = t.fx.writeText(t.fx.homePath(QStringLiteral("Downloads/files/beach.jpg")), "sand");
            QVERIFY(QFile::remove(file));
        } else {
            trashed = t.trash.moveToTrash(foundNow({file})).trashed.value(file);
        }
        // Two levels up from the trashed item, then info: for .../Trash/files/beach.jpg it is
        // .../Trash/info.
        const QString info = parentFolder(parentFolder(trashed)) + QStringLiteral("/info");
        const QString record = info + QStringLiteral("/beach.jpg.trashinfo");
        // A fixed time, so the rewritten record can be compared byte for byte with trashInfoText.
        const QDateTime swept(QDate(2026, 6, 15), QTime(12, 0), Qt::LocalTime);
        // Three rows start from an empty record; "no item" then also removes the item from the
        // Trash.
        if (left == QLatin1String("empty") || left == QLatin1String("no item") || left == QLatin1String("no Trash"))
            t.fx.writeText(record, QByteArray());
        else if (left == QLatin1String("NUL bytes"))
            t.fx.writeText(record, QByteArray(76, '\0'));
        else if (left == QLatin1String("missing"))
            QVERIFY(QFile::remove(record));
        else if (left == QLatin1String("another place"))
            t.fx.writeText(record, trashInfoText(t.fx.homePath(QStringLiteral("elsewhere.jpg")), swept));
        if (left == QLatin1String("no item"))
            QVERIFY(QFile::remove(trashed));
        // Kept so the unwritten rows can show that nothing changed.
        const QByteArray before = fileText(record);
        const QStringList recordsBefore = folderEntries(info);

        // The call returns true exactly when it wrote the record.
        QCOMPARE(t.trash.rewriteEmptiedRecord(trashed, file, swept), !written.isEmpty());
        if (written.isEmpty()) {
            QCOMPARE(fileText(record), before);
            QCOMPARE(folderEntries(info), recordsBefore);
            return;
        }
        // In a drive's own Trash the record names the path relative to the mount; in the home
        // Trash, the absolute path.
        const QString named = onADrive ? written : file;
        QCOMPARE(fileText(record), trashInfoText(named, swept));
        // No extra record appears beside the rewritten one.
        QCOMPARE(folderEntries(info), QStringList{QStringLiteral("beach.jpg.trashinfo")});
        QVERIFY(t.trash.holds(trashed, file));
        // Once whole, it is another program's word as much as ours: never written again.
        QVERIFY(!t.trash.rewriteEmptiedRecord(trashed, t.fx.homePath(QStringLiteral("elsewhere.jpg")), swept));
        // The rewritten record is enough to put the item back.
        QCOMPARE(t.trash.putBack(trashed, file), PutBackResult::restored);
        QCOMPARE(fileText(file), QByteArray("sand"));
    }

    // A part that is a link goes as the link, in either mode, whatever it
    // leads to; one reached through it never takes the link's own folder
    // nor the Trash: a cache folder ~/Library/Caches/Homebrew that leads to
    // ~/.local (which holds the Trash) or to the home itself. A place the
    // user linked elsewhere still has its entries removed.
    void aLinkAtTheRemovalIsTheLink_data()
    {
        QTest::addColumn<QString>("part");      // under the home
        QTest::addColumn<QString>("linkTo");    // what Library/Caches/Homebrew leads to, under the home
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("reason");    // empty: it goes
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("the link itself, %s", mode) << "Library/Caches/Homebrew" << ".local" << toTrash << "";
            QTest::addRow("through it into the folder holding the Trash, %s", mode)
                << "Library/Caches/Homebrew/share" << ".local" << toTrash
                << "The Trash is inside it, so it was left alone.";
            // An empty linkTo makes Homebrew a link to the home, so the part Library is the folder
            // that holds the link.
            QTest::addRow("through a link to the home, its own folder, %s", mode)
                << "Library/Caches/Homebrew/Library" << "" << toTrash
                << "The link that leads to it is inside it, so it was left alone.";
            QTest::addRow("inside a place the user linked elsewhere, %s", mode)
                << "Library/Caches/Homebrew/cache" << "Volumes/Other/brew" << toTrash << "";
        }
    }
    void aLinkAtTheRemovalIsTheLink()
    {
        QFETCH(QString, part);
        QFETCH(QString, linkTo);
        QFETCH(bool, toTrash);
        QFETCH(QString, reason);
        FixtureHome fx;
        const QString dataHome = fx.homePath(QStringLiteral(".local/share"));
        FreedesktopTrash trash(dataHome);
        const QString files = trash.trashFilesFolder();
        // An item already in the Trash, which must survive any outcome.
        const QString earlier = fx.writeText(files + QStringLiteral("/earlier sweep"), "undo me");
        // Other contents of the data home, which must survive.
        const QString kept = fx.writeText(dataHome + QStringLiteral("/app/settings"), "keep");
        // A file in ~/Library, which must survive when Library is reached through the link.
        const QString mine = fx.writeText(fx.homePath(QStringLiteral("Library/Preferences/mine.plist")), "keep");
        // The linked place's content for the last row, which does go.
        fx.writeText(fx.homePath(QStringLiteral("Volumes/Other/brew/cache/blob")), "cache");
        const QString link = fx.homePath(QStringLiteral("Library/Caches/Homebrew"));
        fx.makeSymlink(link, fx.homePath(linkTo));
        const QString path = fx.homePath(part);
        const QList<RemovalTarget> targets = foundNow({path});

        const RemovalOutcome outcome = toTrash ? trash.moveToTrash(targets) : trash.deletePermanently(targets);
        QCOMPARE(fileText(earlier), QByteArray("undo me"));
        QCOMPARE(fileText(kept), QByteArray("keep"));
        QCOMPARE(fileText(mine), QByteArray("keep"));
        if (reason.isEmpty()) {
            QCOMPARE(outcome.error, std::nullopt);
            QVERIFY(!exists(path));
            QCOMPARE(outcome.trashed.keys(), toTrash ? QStringList{path} : QStringList());
            // The link stays unless the link itself was the part.
            QCOMPARE(isSymlink(link), path != link);
            return;
        }
        QCOMPARE(outcome.error, std::optional(QStringLiteral("\u201C") + fileName(path) + QStringLiteral("\u201D couldn\u2019t be ")
                                              + (toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"))
                                              + QStringLiteral(". ") + reason));
        QVERIFY(isSymlink(link));
        QVERIFY(outcome.trashed.isEmpty());
        // The Trash holds only what was there before.
        QCOMPARE(folderEntries(files), QStringList{"earlier sweep"});
    }

    void deletingRemovesLinksNotTargets()
    {
        TrashFixture t;
        const QString target = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Projects/app")));
        t.fx.writeFile(target + QStringLiteral("/main.c"), 100);
        const QString link = t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Library/Caches/app")), target);
        const QString folder = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Library/Caches/tool")));
        // A link inside the deleted folder; deleting the folder removes the link, not the target's
        // contents.
        t.fx.makeSymlink(folder + QStringLiteral("/inner-link"), target);
        const RemovalOutcome outcome = t.trash.deletePermanently(foundNow({link, folder}));
        QVERIFY(!outcome.error);
        // Delete mode never uses the Trash.
        QVERIFY(!outcome.usedTrash);
        QVERIFY(outcome.trashed.isEmpty());
        QVERIFY(!exists(link));
        QVERIFY(!exists(folder));
        QCOMPARE(folderEntries(target), QStringList{"main.c"});
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
