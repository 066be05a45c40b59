// What a removal leaves alone however it is reached, and what it writes
// down before each move: the ignore list by where things really are, no
// folder without a mount table, a mount that reaches a folder as it goes
// into the Trash, a move that can't be written down, a Trash name taken.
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
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <sys/mount.h>
#include <thread>

using namespace tidwick;
using tidwick::testing::emptyAsAFileManagerWould;
using tidwick::testing::fileText;
using tidwick::testing::FixtureHome;
using tidwick::testing::folderEntries;
using tidwick::testing::foundNow;
using tidwick::testing::bindMount;
using tidwick::testing::TmpfsMount;

namespace {

bool g_privateMounts = false;

void unmount(const QString &path)
{
    ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}

// Every mount below `folder`, wherever a test left it, deepest first.
void unmountAllBelow(const QString &folder)
{
    const std::optional<MountTable> mounts = readMountTable();
    const std::string real = QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString();
    if (!mounts || real.empty())
        return;
    std::vector<std::string> below = mounts->below(real);
    std::sort(below.begin(), below.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &relative : below)
        while (::umount2((real + '/' + relative).c_str(), MNT_DETACH) == 0) {
        }
}

// `count` cache folders, com.f01 on, each holding a blob, in their order.
QStringList cacheFolders(FixtureHome &fx, int count)
{
    QStringList folders;
    for (int i = 1; i <= count; ++i) {
        const QString folder = fx.homePath(QStringLiteral("Library/Caches/com.f%1").arg(i, 2, 10, QLatin1Char('0')));
        fx.writeText(folder + QStringLiteral("/blob"), "cache");
        folders.append(folder);
    }
    return folders;
}

// One sweep of 41 cache folders to a Trash whose checks read the mount
// table as the application does (kept until a mount event), with an
// outside folder whose data a mount left in the Trash would lose when the
// Trash is emptied. The mounts come under the 21st folder.
struct FolderSweep {
    FixtureHome fx;
    FreedesktopTrash trash{fx.rootPath(QStringLiteral("data/share"))};
    QString files = trash.trashFilesFolder();
    QString outside = fx.makeFolder(fx.rootPath(QStringLiteral("outside")));
    QString precious = fx.writeText(outside + QStringLiteral("/precious"), "keep");
    QStringList folders = cacheFolders(fx, 41);
    QString part = folders.at(20);

    ~FolderSweep() { unmountAllBelow(fx.root()); }

    bool mountInTheTrash() const
    {
        const std::optional<MountTable> mounts = readMountTable();
        return !mounts || mounts->hasMountBelow(QFile::encodeName(QFileInfo(files).canonicalFilePath()).toStdString());
    }
};

QString removalSentence(const QString &name, bool toTrash, const QString &reason)
{
    return QStringLiteral("\u201C%1\u201D couldn\u2019t be %2. %3.")
        .arg(name, toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"), reason);
}

const QString mountedInside = QStringLiteral("A file system is mounted inside it, so it was left alone");
const QString noMountTable =
    QStringLiteral("Tidwick couldn\u2019t read which file systems are mounted, so it left this folder alone");

// A home Trash under the fixture (same file system as its files), over a
// mount table the test may replace.
struct TrashFixture {
    FixtureHome fx;
    QString dataHome = fx.rootPath(QStringLiteral("data/share"));
    std::function<std::optional<MountTable>()> mounts = readMountTable;
    FreedesktopTrash trash{dataHome, [this] { return mounts(); }, [this] { return mounts(); }};
    QString files = dataHome + QStringLiteral("/Trash/files");
    QString info = dataHome + QStringLiteral("/Trash/info");

    // "~/" and "@/" stand for the home and the fixture's root.
    QString path(const QString &spelled) const
    {
        if (spelled.startsWith(QLatin1String("~/")))
            return fx.homePath(spelled.mid(2));
        if (spelled.startsWith(QLatin1String("@/")))
            return fx.rootPath(spelled.mid(2));
        return spelled;
    }

    RemovalOutcome remove(const QList<RemovalTarget> &targets, bool toTrash, const QStringList &ignored = {})
    {
        return toTrash ? trash.moveToTrash(targets, ignored, {}) : trash.deletePermanently(targets, ignored);
    }
};

// A removal of `path` either took it (`kept` empty) or left it, its content
// `blob` untouched and nothing in the Trash, saying whether it is inside an
// ignored folder ("inside") or holds one ("holds").
void checkKeptOrGone(const RemovalOutcome &outcome, const QString &kept, const QString &path, const QString &blob,
                     const QString &trashFiles)
{
    if (kept.isEmpty()) {
        QCOMPARE(outcome.error, std::nullopt);
        QVERIFY(!exists(path));
        return;
    }
    const QString name = fileName(path);
    QCOMPARE(outcome.error,
             std::optional(kept == QLatin1String("holds")
                               ? QStringLiteral("\u201C%1\u201D was left alone: a folder you asked Tidwick to "
                                                "ignore is inside it.").arg(name)
                               : QStringLiteral("\u201C%1\u201D was left alone: it is inside a folder you asked "
                                                "Tidwick to ignore.").arg(name)));
    QVERIFY(outcome.trashed.isEmpty());
    QCOMPARE(fileText(blob), QByteArray("cache"));
    QVERIFY(!exists(trashFiles) || folderEntries(trashFiles).isEmpty());
}

} // namespace

class TestRemovalChecks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = tidwick::testing::enterPrivateMountNamespace(); }

    // A part whose real place (its parent resolved, plus its name) is at or
    // below an ignored folder stays, whatever links lead there; so does a
    // folder that holds an ignored folder, which taking it would take. A
    // link inside a part to an ignored folder is only a link.
    void theIgnoreListHoldsByWhereThingsAre_data()
    {
        QTest::addColumn<QStringList>("links");  // "link -> target"
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QString>("part");  // a folder when it ends with "/"
        QTest::addColumn<QString>("kept");  // "inside", "holds", or empty: it goes
        QTest::addColumn<bool>("toTrash");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("an ignored folder inside a part, %s", mode)
                << QStringList() << QStringList{"~/Library/Caches/com.f/keep"} << "~/Library/Caches/com.f/"
                << "holds" << toTrash;
            QTest::addRow("a part inside an ignored folder, %s", mode)
                << QStringList() << QStringList{"~/Library/Caches"} << "~/Library/Caches/com.f/" << "inside"
                << toTrash;
            QTest::addRow("Caches a link to an ignored folder, %s", mode)
                << QStringList{"~/Library/Caches -> @/disk/Caches"} << QStringList{"@/disk/Caches"}
                << "~/Library/Caches/com.f/" << "inside" << toTrash;
            QTest::addRow("Library a link, a file below an ignored target, %s", mode)
                << QStringList{"~/Library -> @/disk/Library"} << QStringList{"@/disk/Library/Caches"}
                << "~/Library/Caches/com.f/blob" << "inside" << toTrash;
            QTest::addRow("a parent reached through a link into an ignored folder, %s", mode)
                << QStringList{"~/Library/Caches/Google -> ~/Projects/web"} << QStringList{"~/Projects"}
                << "~/Library/Caches/Google/Chrome/" << "inside" << toTrash;
            QTest::addRow("an ignored folder that is a link covers its target, %s", mode)
                << QStringList{"~/Projects -> @/data/Projects", "~/Library/Caches/Chrome -> @/data/Projects/site"}
                << QStringList{"~/Projects"} << "~/Library/Caches/Chrome/Cache/" << "inside" << toTrash;
            QTest::addRow("a folder whose real place holds an ignored folder, %s", mode)
                << QStringList{"~/Library/Caches -> @/disk/Caches"} << QStringList{"@/disk/Caches/com.f/keep"}
                << "~/Library/Caches/com.f/" << "holds" << toTrash;
            QTest::addRow("beside an ignored folder whose name starts the same, %s", mode)
                << QStringList() << QStringList{"~/Library/Caches/com.f2"} << "~/Library/Caches/com.f/" << ""
                << toTrash;
            QTest::addRow("a link inside a part to an ignored folder, %s", mode)
                << QStringList{"~/Library/Caches/com.f/projects -> ~/Projects"} << QStringList{"~/Projects"}
                << "~/Library/Caches/com.f/" << "" << toTrash;
        }
    }
    void theIgnoreListHoldsByWhereThingsAre()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, ignored);
        QFETCH(QString, part);
        QFETCH(QString, kept);
        QFETCH(bool, toTrash);
        TrashFixture t;
        for (const QString &link : links) {
            const QString path = t.path(link.section(QStringLiteral(" -> "), 0, 0));
            QDir(path).removeRecursively();
            t.fx.makeSymlink(path, t.fx.makeFolder(t.path(link.section(QStringLiteral(" -> "), 1))));
        }
        QStringList written;
        for (const QString &folder : ignored) {
            written.append(t.path(folder));
            t.fx.writeText(t.path(folder) + QStringLiteral("/precious"), "keep");
        }
        const bool folder = part.endsWith(QLatin1Char('/'));
        const QString path = t.path(part.chopped(folder ? 1 : 0));
        t.fx.writeText(folder ? path + QStringLiteral("/blob") : path, "cache");

        const RemovalOutcome outcome = t.remove(foundNow({path}), toTrash, written);
        for (const QString &folder : written)
            QCOMPARE(fileText(folder + QStringLiteral("/precious")), QByteArray("keep"));
        checkKeptOrGone(outcome, kept, path, folder ? path + QStringLiteral("/blob") : path, t.files);
    }

    // The same folder reached by another path is the same folder: a part
    // that lies in a folder which is an ignored one (device and inode)
    // stays, whatever bind mount or link leads there; so does a folder
    // holding one. "%/" is the home as a bind mount shows it elsewhere (as
    // an fstab line mounting /data/home/ann on /home/ann does).
    void theIgnoreListKnowsAFolderByItself_data()
    {
        QTest::addColumn<QString>("setup");  // "alias", "link" or "bind"
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("part");  // a folder when it ends with "/"
        QTest::addColumn<QString>("kept");  // "inside", "holds", or empty: it goes
        QTest::addColumn<bool>("toTrash");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("home bind-mounted, the entry picked through the other path, %s", mode)
                << "alias" << "%/Projects" << "~/Projects/build/" << "inside" << toTrash;
            QTest::addRow("home bind-mounted, a large file in the entry, %s", mode)
                << "alias" << "%/Projects" << "~/Projects/media/film.mov" << "inside" << toTrash;
            QTest::addRow("home bind-mounted, a folder holding the entry, %s", mode)
                << "alias" << "%/Projects/keep" << "~/Projects/" << "holds" << toTrash;
            QTest::addRow("home bind-mounted, beside the entry, %s", mode)
                << "alias" << "%/Projects" << "~/Other/build/" << "" << toTrash;
            QTest::addRow("a cache folder a link to the other path, %s", mode)
                << "link" << "~/Projects" << "~/Library/Caches/com.link/build/" << "inside" << toTrash;
            QTest::addRow("the ignored folder bind-mounted in the caches, %s", mode)
                << "bind" << "~/Projects" << "~/Library/Caches/com.bind/build/" << "inside" << toTrash;
        }
    }
    void theIgnoreListKnowsAFolderByItself()
    {
        QFETCH(QString, setup);
        QFETCH(QString, ignored);
        QFETCH(QString, part);
        QFETCH(QString, kept);
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        const QString projects = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Projects")));
        t.fx.makeFolder(t.fx.homePath(QStringLiteral("Other")));
        const QString alias = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("data/home/ann")));
        const QString bound = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Library/Caches/com.bind")));
        QStringList mounted;
        const auto unbind = qScopeGuard([&] {
            for (const QString &path : mounted)
                unmount(path);
        });
        if (setup != QLatin1String("bind")) {
            QVERIFY(bindMount(t.fx.homePath(QString()), alias));
            mounted.append(alias);
        }
        if (setup == QLatin1String("link"))
            t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Library/Caches/com.link")), alias + QStringLiteral("/Projects"));
        if (setup == QLatin1String("bind")) {
            QVERIFY(bindMount(projects, bound));
            mounted.append(bound);
        }
        const auto spelled = [&](QString path) {
            return path.startsWith(QLatin1String("%/")) ? alias + path.mid(1) : t.path(path);
        };
        const QString folder = spelled(ignored);
        const QString precious = t.fx.writeText(folder + QStringLiteral("/precious"), "keep");
        const bool isFolder = part.endsWith(QLatin1Char('/'));
        const QString path = spelled(part.chopped(isFolder ? 1 : 0));
        const QString blob = isFolder ? path + QStringLiteral("/blob") : path;
        t.fx.writeText(blob, "cache");

        const RemovalOutcome outcome = t.remove(foundNow({path}), toTrash, {folder});
        QCOMPARE(fileText(precious), QByteArray("keep"));
        checkKeptOrGone(outcome, kept, path, blob, t.files);
    }

    // An ignored folder that is a bind mount, or lies inside one, is held
    // by every folder above the mount's source on its file system: a part
    // holding the source stays, as one holding the ignored folder itself
    // would. ~/models shows the source; "@/disk" and "@/disk2" are file
    // systems of their own, where the same path names another folder.
    void theSourceOfAnIgnoredBindMountIsHeld_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("kept");  // "holds", or empty: it goes
        QTest::addColumn<bool>("toTrash");
        const QString inCaches = QStringLiteral("~/Library/Caches/com.big/models");
        const QString onDisk = QStringLiteral("@/disk/Caches/com.big/models");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("the mount ignored, the folder above its source a part, %s", mode)
                << inCaches << "~/models" << "~/Library/Caches/com.big" << "holds" << toTrash;
            QTest::addRow("a folder inside the mount ignored, %s", mode)
                << inCaches << "~/models/x" << "~/Library/Caches/com.big" << "holds" << toTrash;
            QTest::addRow("a source whose path holds a space, %s", mode)
                << "~/Library/Caches/com.big two/models" << "~/models" << "~/Library/Caches/com.big two" << "holds"
                << toTrash;
            QTest::addRow("the source on a disk of its own, two folders up, %s", mode)
                << onDisk << "~/models" << "@/disk/Caches" << "holds" << toTrash;
            QTest::addRow("beside the source, %s", mode)
                << inCaches << "~/models" << "~/Library/Caches/com.big/other" << "" << toTrash;
            QTest::addRow("the same path on another disk, %s", mode)
                << onDisk << "~/models" << "@/disk2/Caches/com.big" << "" << toTrash;
        }
    }
    void theSourceOfAnIgnoredBindMountIsHeld()
    {
        QFETCH(QString, source);
        QFETCH(QString, ignored);
        QFETCH(QString, part);
        QFETCH(QString, kept);
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        TmpfsMount disk(t.fx.makeFolder(t.path(QStringLiteral("@/disk"))));
        TmpfsMount disk2(t.fx.makeFolder(t.path(QStringLiteral("@/disk2"))));
        QVERIFY(disk.isMounted() && disk2.isMounted());
        const QString models = t.fx.makeFolder(t.path(QStringLiteral("~/models")));
        QVERIFY(bindMount(t.fx.makeFolder(t.path(source)), models));
        const auto unbind = qScopeGuard([&] { unmount(models); });
        const QString precious = t.fx.writeText(t.path(ignored) + QStringLiteral("/precious"), "keep");
        const QString path = t.path(part);
        const QString blob = t.fx.writeText(path + QStringLiteral("/blob"), "cache");

        const RemovalOutcome outcome = t.remove(foundNow({path}), toTrash, {t.path(ignored)});
        QCOMPARE(fileText(precious), QByteArray("keep"));
        checkKeptOrGone(outcome, kept, path, blob, t.files);
    }

    // The folder an entry means, as the state hands it over, keeps its ".."
    // for the file system: after the link ~/L2 it leads to @/disk/Keep, and
    // ~/Keep, which its text suggests, is not ignored.
    void aDotDotIsResolvedByTheFileSystem_data() { tidwick::testing::addRemovalModeRows(); }
    void aDotDotIsResolvedByTheFileSystem()
    {
        QFETCH(bool, toTrash);
        TrashFixture t;
        t.fx.makeSymlink(t.fx.homePath(QStringLiteral("L2")), t.fx.makeFolder(t.fx.rootPath(QStringLiteral("disk/L2"))));
        const QString meant = t.fx.homePath(QString()) + QStringLiteral("/L2/../Keep");
        const QString kept = t.fx.writeText(t.fx.rootPath(QStringLiteral("disk/Keep/cache/blob")), "keep");
        const QString link = t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Library/Caches/com.keep")),
                                              t.fx.rootPath(QStringLiteral("disk/Keep")));
        const QString inside = link + QStringLiteral("/cache");
        const QString beside = t.fx.makeFolder(t.fx.homePath(QStringLiteral("Keep/cache")));

        const RemovalOutcome outcome = t.remove(foundNow({inside, beside}), toTrash, {meant});
        QCOMPARE(outcome.error, std::optional(QStringLiteral("\u201Ccache\u201D was left alone: it is inside a folder "
                                                             "you asked Tidwick to ignore.")));
        QCOMPARE(fileText(kept), QByteArray("keep"));
        QVERIFY(!exists(beside));
    }

    // An ignored folder on a file system that stopped answering holds no
    // sweep: the removal waits for it no longer than a lookup's grace, then
    // leaves alone, with a sentence, each part whose relation to it can't
    // be told (any: a folder there may be a link to anywhere), while the
    // file system still doesn't answer. The second sweep joins the lookup
    // still waiting.
    void anIgnoredFolderThatDoesntAnswerHoldsNoSweep()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        const QString share = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("share")));
        tidwick::testing::SilentMount silent(share);
        if (!silent.isMounted())
            QSKIP("needs /dev/fuse");
        const QString folder = t.fx.homePath(QStringLiteral("Library/Caches/com.f"));
        t.fx.writeText(folder + QStringLiteral("/blob"), "cache");
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("Library/Caches/plain.bin")), "plain");
        const QStringList ignored{share + QStringLiteral("/Projects")};
        const QList<RemovalTarget> targets = foundNow({folder, file});
        t.trash.trashFilesFolder();
        const QString unknown = QStringLiteral("\u201Ccom.f\u201D was left alone: a folder you asked Tidwick to ignore "
                                               "didn\u2019t answer, so Tidwick couldn\u2019t tell whether this is "
                                               "inside it.");

        for (const bool toTrash : {true, false}) {
            auto sweep = std::async(std::launch::async, [&] { return t.remove(targets, toTrash, ignored); });
            // A guard against hanging, not a measure: without it a failure
            // would wait for ever.
            if (sweep.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                silent.answer();
                QFAIL("the sweep waited for the file system that doesn't answer");
            }
            QVERIFY(silent.isSilent());
            const RemovalOutcome outcome = sweep.get();
            QCOMPARE(outcome.error, std::optional(unknown));
            QVERIFY(outcome.trashed.isEmpty());
            QCOMPARE(fileText(folder + QStringLiteral("/blob")), QByteArray("cache"));
            QCOMPARE(fileText(file), QByteArray("plain"));
            QVERIFY(folderEntries(t.files).isEmpty());
        }
        silent.answer();
    }

    // Where the mount table can't be read nobody can tell what is mounted
    // inside a folder: no folder goes, in either mode, while a file or a
    // link (nothing can be mounted below one) still does.
    void noMountTableNoFolder_data() { tidwick::testing::addRemovalModeRows(); }
    void noMountTableNoFolder()
    {
        QFETCH(bool, toTrash);
        TrashFixture t;
        t.mounts = [] { return std::optional<MountTable>(); };
        const QString folder = t.fx.homePath(QStringLiteral("Library/Caches/com.f"));
        t.fx.writeText(folder + QStringLiteral("/blob"), "cache");
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("Library/Caches/plain.bin")), "plain");
        const QString link = t.fx.makeSymlink(t.fx.homePath(QStringLiteral("Library/Caches/link")), folder);

        const RemovalOutcome outcome = t.remove(foundNow({folder, file, link}), toTrash);
        QCOMPARE(outcome.error, std::optional(removalSentence(QStringLiteral("com.f"), toTrash, noMountTable)));
        QCOMPARE(fileText(folder + QStringLiteral("/blob")), QByteArray("cache"));
        QVERIFY(!exists(file));
        QVERIFY(!exists(link));
        QCOMPARE(outcome.trashed.keys(), toTrash ? (QStringList{link, file}) : QStringList());
    }

    // The same with /proc hidden under a tmpfs, as a private namespace can:
    // the table reads as none, not as empty, and a folder with a bind mount
    // below it stays; a file still goes, and the ignore list still holds it
    // by its real place though the kernel can't name its descriptors.
    void noMountTableWithProcHidden_data() { tidwick::testing::addRemovalModeRows(); }
    void noMountTableWithProcHidden()
    {
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString part = fx.homePath(QStringLiteral("Library/Caches/com.f"));
        fx.writeText(part + QStringLiteral("/blob"), "cache");
        const QString shared = fx.writeText(fx.rootPath(QStringLiteral("outside/precious")), "keep");
        const QString mountPoint = fx.makeFolder(part + QStringLiteral("/b"));
        QVERIFY(bindMount(fx.rootPath(QStringLiteral("outside")), mountPoint));
        const auto unbind = qScopeGuard([&] { unmount(mountPoint); });
        const QString file = fx.writeText(fx.homePath(QStringLiteral("Library/Caches/plain.bin")), "plain");
        QDir(fx.homePath(QStringLiteral("Projects"))).removeRecursively();
        const QString ignored = fx.makeFolder(fx.homePath(QStringLiteral("Projects")));
        fx.makeSymlink(fx.homePath(QStringLiteral("Library/Caches/Google")), ignored);
        const QString linked = fx.writeText(fx.homePath(QStringLiteral("Library/Caches/Google/notes")), "mine");
        FreedesktopTrash trash(fx.rootPath(QStringLiteral("data/share")));
        const QList<RemovalTarget> targets = foundNow({part, file, linked});
        trash.trashFilesFolder();

        TmpfsMount hidden(QStringLiteral("/proc"));
        QVERIFY(hidden.isMounted());
        QCOMPARE(readMountTable().has_value(), false);
        QCOMPARE(currentMounts().has_value(), false);
        const RemovalOutcome outcome = toTrash ? trash.moveToTrash(targets, {ignored}, {})
                                               : trash.deletePermanently(targets, {ignored});
        QCOMPARE(outcome.error, std::optional(removalSentence(QStringLiteral("com.f"), toTrash, noMountTable)));
        QVERIFY(!exists(file));
        QCOMPARE(fileText(linked), QByteArray("mine"));
        QCOMPARE(outcome.trashed.keys(), toTrash ? QStringList{file} : QStringList());
        emptyAsAFileManagerWould(trash.trashFilesFolder());
        QCOMPARE(fileText(shared), QByteArray("keep"));
        QCOMPARE(fileText(part + QStringLiteral("/blob")), QByteArray("cache"));
    }

    // A file system mounted inside a folder between its checks and its
    // move goes into the Trash with it: the folder is looked at again there
    // and goes back where it was, its .trashinfo gone, its record taken
    // back. One mounted on the folder itself keeps it from moving at all,
    // and is named for what it is.
    void aMountMadeAsAFolderMovesSendsItBack_data()
    {
        QTest::addColumn<QString>("where");  // below the folder, or on it
        QTest::addColumn<QString>("reason");
        QTest::newRow("mounted inside it") << "com.race/sub" << mountedInside;
        QTest::newRow("mounted on it") << "com.race"
                                       << QStringLiteral("A file system is mounted there, so it was left alone");
    }
    void aMountMadeAsAFolderMovesSendsItBack()
    {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        TrashFixture t;
        const QString part = t.fx.homePath(QStringLiteral("Library/Caches/com.race"));
        t.fx.writeText(part + QStringLiteral("/sub/blob"), "cache");
        const QString outside = t.fx.makeFolder(t.fx.rootPath(QStringLiteral("outside")));
        const QString precious = t.fx.writeText(outside + QStringLiteral("/precious"), "keep");
        const QString mountPoint = t.fx.homePath(QStringLiteral("Library/Caches/") + where);
        QList<QPair<QString, QString>> written;
        const auto unbind = qScopeGuard([&] { unmount(mountPoint); });

        // The record is written just before the rename: the mount comes then.
        const RemovalOutcome outcome
            = t.trash.moveToTrash(foundNow({part}), {}, [&](const QString &from, const QString &to) {
                  if (written.isEmpty() && !bindMount(outside, mountPoint))
                      qWarning("could not mount");
                  written.append({from, to});
                  return true;
              });
        QCOMPARE(outcome.error, std::optional(removalSentence(QStringLiteral("com.race"), true, reason)));
        QVERIFY(outcome.trashed.isEmpty());
        QVERIFY(folderEntries(t.files).isEmpty());
        QVERIFY(folderEntries(t.info).isEmpty());
        QVERIFY(exists(part));
        const QString trashPath = t.files + QStringLiteral("/com.race");
        QCOMPARE(written.first(), qMakePair(part, trashPath));
        // Taken back only once it had moved.
        QCOMPARE(written.size(), where == QLatin1String("com.race") ? 1 : 2);
        if (written.size() == 2)
            QCOMPARE(written.last(), qMakePair(part, QString()));
        unmount(mountPoint);
        QCOMPARE(fileText(part + QStringLiteral("/sub/blob")), QByteArray("cache"));
        QCOMPARE(fileText(precious), QByteArray("keep"));
    }

    // The race itself, run again and again: a bind mount of an outside
    // folder made and unmade below the 21st of 41 folders while one sweep
    // takes them all to the Trash, the looks after the earlier folders'
    // moves taking its mount events. However the two meet, no mount is ever
    // left in the Trash and the outside data outlives emptying it as a file
    // manager would (which, unlike our own deletion, goes into mounts).
    // TIDWICK_MOUNT_RACE_RUNS sets how many runs.
    void aMountRaceNeverLeavesAMountInTheTrash()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        const int runs = std::max(qEnvironmentVariableIntValue("TIDWICK_MOUNT_RACE_RUNS"), 20);
        FolderSweep s;
        const QString sub = s.part + QStringLiteral("/sub");
        std::atomic<bool> racing{true};
        // Up now and then, so moves meet it every way they can.
        std::thread racer([&] {
            while (racing) {
                bindMount(s.outside, sub);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                // Every mount there: one that came back with its folder too.
                while (::umount2(QFile::encodeName(sub).constData(), MNT_DETACH) == 0) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        const auto stop = qScopeGuard([&] {
            racing = false;
            racer.join();
        });
        int trashed = 0;
        int sentBack = 0;
        int refused = 0;
        for (int run = 1; run <= runs; ++run) {
            for (const QString &folder : std::as_const(s.folders))
                QVERIFY(QDir().mkpath(folder == s.part ? sub : folder));
            bool withdrawn = false;
            const RemovalOutcome outcome
                = s.trash.moveToTrash(foundNow(s.folders), {}, [&](const QString &from, const QString &to) {
                      withdrawn = withdrawn || (from == s.part && to.isEmpty());
                      return true;
                  });
            QVERIFY2(!s.mountInTheTrash(), qPrintable(QStringLiteral("run %1").arg(run)));
            emptyAsAFileManagerWould(s.files);
            QCOMPARE(fileText(s.precious), QByteArray("keep"));
            const bool went = outcome.trashed.contains(s.part);
            QCOMPARE(outcome.trashed.size(), went ? 41 : 40);
            trashed += went ? 1 : 0;
            sentBack += withdrawn ? 1 : 0;
            refused += !went && !withdrawn ? 1 : 0;
        }
        qInfo("%d runs: the 21st of 41 folders went to the Trash %d times, was sent back from it %d times, and was "
              "left alone before its move %d times",
              runs, trashed, sentBack, refused);
    }

    // A rename carries the mounts below a folder without any mount event,
    // so a reading of the table kept until the next event names them at
    // their old places: the look after a folder's move reads the table
    // anew. In one sweep of 41 folders, a bind mount made inside the 21st
    // as the batch syncs (an earlier folder's look takes its event), or a
    // folder holding a mount moved into the 21st after the table was read
    // (as a scan reads it), is seen in the Trash: the 21st goes back with
    // the mount, the other 40 stay there.
    void aMountARenameCarriedIsSeenInTheTrash_data()
    {
        QTest::addColumn<bool>("asItSyncs");  // else moved in before the sweep
        QTest::newRow("mounted inside the 21st as the batch syncs") << true;
        QTest::newRow("a folder holding a mount moved into the 21st") << false;
    }
    void aMountARenameCarriedIsSeenInTheTrash()
    {
        QFETCH(bool, asItSyncs);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FolderSweep s;
        const QString mountPoint = s.part + (asItSyncs ? QStringLiteral("/sub") : QStringLiteral("/disk/mnt"));
        if (asItSyncs) {
            s.fx.makeFolder(mountPoint);
        } else {
            const QString disk = s.fx.makeFolder(s.fx.homePath(QStringLiteral("Elsewhere/disk")));
            const QString was = s.fx.makeFolder(disk + QStringLiteral("/mnt"));
            QVERIFY(bindMount(s.outside, was));
            const std::optional<MountTable> kept = currentMounts();
            QVERIFY(kept && kept->isMountPoint(QFile::encodeName(QFileInfo(was).canonicalFilePath()).toStdString()));
            QVERIFY(QDir().rename(disk, s.part + QStringLiteral("/disk")));
        }
        bool mounted = !asItSyncs;
        const auto synced = [&] {
            mounted = mounted || bindMount(s.outside, mountPoint);
            return true;
        };
        QStringList told;

        const RemovalOutcome outcome = s.trash.moveToTrash(
            foundNow(s.folders), {},
            [&](const QString &from, const QString &to) {
                told.append(fileName(from) + QStringLiteral(" -> ") + fileName(to));
                return true;
            },
            synced);
        QVERIFY(mounted);
        QCOMPARE(outcome.error, std::optional(removalSentence(fileName(s.part), true, mountedInside)));
        QStringList others = s.folders;
        others.removeAt(20);
        QCOMPARE(outcome.trashed.keys(), others);
        QVERIFY(told.contains(fileName(s.part) + QStringLiteral(" -> ")));
        QCOMPARE(folderEntries(s.files).size(), 40);
        QVERIFY(!s.mountInTheTrash());
        const std::optional<MountTable> mounts = readMountTable();
        const std::string back = QFile::encodeName(QFileInfo(mountPoint).canonicalFilePath()).toStdString();
        QVERIFY(mounts && mounts->isMountPoint(back));
        emptyAsAFileManagerWould(s.files);
        QCOMPARE(fileText(s.precious), QByteArray("keep"));
        QCOMPARE(fileText(s.part + QStringLiteral("/blob")), QByteArray("cache"));
    }

    // The same look again with the table a reader gives, at the moment a
    // test chooses: a mount the table shows inside the folder once it is in
    // the Trash (or a table that can't be read then) sends it back. When
    // its place was taken meanwhile it can't go back: it stays in the
    // Trash, recorded, and the sentence says not to empty the Trash.
    void aFolderReachedInTheTrashGoesBack_data()
    {
        QTest::addColumn<QString>("after");  // what the table says once the folder is in the Trash
        QTest::addColumn<bool>("placeTaken");
        QTest::newRow("a mount inside it") << "mount" << false;
        QTest::newRow("no table") << "none" << false;
        QTest::newRow("a mount inside it, its place taken") << "mount" << true;
    }
    void aFolderReachedInTheTrashGoesBack()
    {
        QFETCH(QString, after);
        QFETCH(bool, placeTaken);
        FixtureHome fx;
        RecordingFileRemoval removal(fx.rootPath(QStringLiteral("Trash")));
        const QString files = removal.trashFilesFolder();
        const QString part = fx.homePath(QStringLiteral("Library/Caches/com.race"));
        fx.writeText(part + QStringLiteral("/sub/blob"), "cache");
        const QString file = fx.writeText(fx.homePath(QStringLiteral("Library/Caches/plain.bin")), "plain");
        const QString inTrash = files + QStringLiteral("/com.race");
        removal.setMountReader([&]() -> std::optional<MountTable> {
            const std::optional<MountTable> now = readMountTable();
            if (!exists(inTrash))
                return now;
            if (after == QLatin1String("none"))
                return std::nullopt;
            std::vector<MountPoint> mounts = now->mounts();
            mounts.push_back({QFile::encodeName(inTrash + QStringLiteral("/sub")).toStdString(), 0, 99});
            return MountTable(std::move(mounts));
        });
        removal.setAroundMove([&](const QString &path, bool moved) {
            if (moved && placeTaken && path == part)
                fx.writeText(part, "new");
        });
        QStringList written;

        const RemovalOutcome outcome = removal.moveToTrash(foundNow({part, file}), {},
                                                           [&](const QString &from, const QString &to) {
                                                               written.append(fileName(from) + " -> " + fileName(to));
                                                               return true;
                                                           });
        QCOMPARE(outcome.trashed.value(file), files + QStringLiteral("/plain.bin"));
        if (placeTaken) {
            QCOMPARE(outcome.trashed.value(part), inTrash);
            QCOMPARE(outcome.error,
                     std::optional(QStringLiteral("\u201Ccom.race\u201D went to the Trash with a file system mounted "
                                                  "inside it and couldn\u2019t be moved back. Put it back before "
                                                  "emptying the Trash.")));
            QVERIFY(removal.holds(inTrash, part));
            QCOMPARE(written, (QStringList{"com.race -> com.race", "plain.bin -> plain.bin"}));
            return;
        }
        QCOMPARE(outcome.error, std::optional(removalSentence(QStringLiteral("com.race"), true,
                                                              after == QLatin1String("none") ? noMountTable
                                                                                             : mountedInside)));
        QVERIFY(!outcome.trashed.contains(part));
        QCOMPARE(fileText(part + QStringLiteral("/sub/blob")), QByteArray("cache"));
        QVERIFY(!exists(inTrash));
        QVERIFY(!removal.holds(inTrash, part));
        QCOMPARE(folderEntries(fx.rootPath(QStringLiteral("Trash/info"))), QStringList{"plain.bin.trashinfo"});
        QCOMPARE(written, (QStringList{"com.race -> com.race", "com.race -> ", "plain.bin -> plain.bin"}));
    }

    // A move whose record can't be written doesn't happen, and nothing after
    // it moves: what is in the Trash is what was written down.
    void aMoveThatCantBeWrittenDownDoesntHappen()
    {
        TrashFixture t;
        QStringList paths;
        for (int i = 1; i <= 5; ++i)
            paths.append(t.fx.writeText(t.fx.homePath(QStringLiteral("Library/Caches/part%1").arg(i)), "x"));
        QStringList written;
        const auto record = [&](const QString &from, const QString &) {
            if (written.size() == 2)
                return false;
            written.append(from);
            return true;
        };
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow(paths), {}, record);
        QCOMPARE(outcome.trashed.keys(), written);
        QCOMPARE(written, paths.first(2));
        for (const QString &path : paths.mid(2))
            QVERIFY(exists(path));
        QCOMPARE(folderEntries(t.info), (QStringList{"part1.trashinfo", "part2.trashinfo"}));
        QCOMPARE(outcome.error,
                 std::optional(removalSentence(QStringLiteral("part3"), true,
                                               QStringLiteral("Tidwick couldn\u2019t write down where things go in "
                                                              "the Trash, so it stopped before moving more"))));
    }

    // A name in the Trash that something holds without its .trashinfo (left
    // by another program) is passed over before anything is written down;
    // one taken between the record and the rename is tried again under the
    // next name, written down again: the last line names where it went.
    void aTakenTrashNameIsWrittenDownWhereItWent_data()
    {
        QTest::addColumn<bool>("takenBefore");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("a leftover holds the name") << true << QStringList{"notes.2.txt"};
        QTest::newRow("the name taken as it moves") << false << QStringList{"notes.txt", "notes.2.txt"};
    }
    void aTakenTrashNameIsWrittenDownWhereItWent()
    {
        QFETCH(bool, takenBefore);
        QFETCH(QStringList, written);
        TrashFixture t;
        const QString file = t.fx.writeText(t.fx.homePath(QStringLiteral("Documents/notes.txt")), "mine");
        const QString leftover = t.trash.trashFilesFolder() + QStringLiteral("/notes.txt");
        if (takenBefore)
            t.fx.writeText(leftover, "leftover");
        QStringList told;
        const auto record = [&](const QString &from, const QString &to) {
            if (!exists(leftover))
                t.fx.writeText(leftover, "leftover");
            told.append(fileName(to));
            return from == file;
        };
        const RemovalOutcome outcome = t.trash.moveToTrash(foundNow({file}), {}, record);
        QCOMPARE(told, written);
        QCOMPARE(outcome.trashed.value(file), t.files + QStringLiteral("/notes.2.txt"));
        QCOMPARE(fileText(leftover), QByteArray("leftover"));
        QCOMPARE(folderEntries(t.info), QStringList{"notes.2.txt.trashinfo"});
        QVERIFY(t.trash.holds(t.files + QStringLiteral("/notes.2.txt"), file));
    }
};

QTEST_GUILESS_MAIN(TestRemovalChecks)
#include "tst_removalchecks.moc"
