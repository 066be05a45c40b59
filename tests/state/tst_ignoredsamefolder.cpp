// The ignore list holds by the folder itself: one ignored folder reached by
// another path (a bind mount, a link to another mount of it) keeps what it
// holds off every road and out of every sweep, in both modes; entries a
// settings file holds that aren't absolute name the folder their writer
// meant.
#include "platform/FileInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

std::optional<FileIdentity> folderIdentity(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

// Whether `path`, where it really is, lies in the folder `folder` (device
// and inode), as this test tells it: each folder on its resolved path.
bool liesIn(const QString &path, const FileIdentity &folder)
{
    QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        real = QFileInfo(parentFolder(path)).canonicalFilePath();
    for (; !real.isEmpty() && real != QLatin1String("/"); real = parentFolder(real))
        if (folderIdentity(real) == folder)
            return true;
    return false;
}

QStringList offeredIn(const AppState &state, const QStringList &folders)
{
    QStringList inside;
    for (const QString &folder : folders) {
        const auto identity = folderIdentity(folder);
        for (const QString &path : offeredPaths(state))
            if (identity && liesIn(path, *identity))
                inside.append(path);
    }
    return inside;
}

void scanEverything(AppState &state)
{
    state.startScan(false);
    state.scanApps(true);
    state.scanFiles(true);
    QTRY_VERIFY_WITH_TIMEOUT(state.scanPhase() != ScanPhase::scanning && !state.isScanningApps()
                                 && !state.isScanningFiles(),
                             30'000);
}

// Every road's sweep of everything it offers: the panel's, the review's,
// the developer screen's and the large files'.
void sweepEverything(AppState &state)
{
    const auto wait = [&] { QTRY_VERIFY_WITH_TIMEOUT(!state.isSweeping() && !state.isTrashingFiles(), 30'000); };
    state.menuBarSweep();
    wait();
    state.sweepSelected(state.allSweepItems(), std::nullopt);
    wait();
    state.sweepSelected(state.allDevItems(), QStringLiteral("Developer sweep"));
    wait();
    QStringList files;
    for (const LargeFile &file : state.files())
        files.append(file.url);
    state.setFileMinMB(0);
    state.setFileSelectionList(files);
    state.trashSelectedFiles();
    wait();
}

const QString derivedBuild = QStringLiteral("App-abcdefghijklmnopqrstuvwxyzab/Build/blob");

} // namespace

class TestIgnoredSameFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    // "%" is the home as a bind mount shows it at /data/home/ann (as an
    // fstab line mounting /data/home/ann on /home/ann does).
    void aFolderReachedByAnotherPathStaysIgnored_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("toTrash");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("the entry picked through the home's other path, %s", mode) << "alias" << toTrash;
            QTest::addRow("caches and DerivedData links to the other path, %s", mode) << "link" << toTrash;
            QTest::addRow("the ignored folder bind-mounted in the caches, %s", mode) << "bind" << toTrash;
        }
    }
    void aFolderReachedByAnotherPathStaysIgnored()
    {
        QFETCH(QString, layout);
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString projects = home.makeFolder(home.homePath("Projects"));
        const QString alias = home.makeFolder(home.rootPath("data/home/ann"));
        QStringList mounted;
        const auto unbind = qScopeGuard([&] {
            for (const QString &path : mounted)
                ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
        });
        QString ignored = projects;
        QStringList kept{allocateFile(projects + "/media/film.mov", 110'000'000)};
        const QString offered = allocateFile(home.homePath("Movies/other.mov"), 110'000'000);
        if (layout == QLatin1String("bind")) {
            const QString bound = home.makeFolder(home.homePath("Library/Caches/com.bind"));
            kept.append(home.writeFile(projects + "/build/blob", 300'000, home.now().addDays(-90)));
            QVERIFY(bindMount(projects, bound));
            mounted.append(bound);
        } else {
            QVERIFY(bindMount(home.homePath(QString()), alias));
            mounted.append(alias);
            kept.append(home.writeFile(projects + "/dd/" + derivedBuild, 300'000, home.now().addDays(-90)));
            home.makeSymlink(home.homePath("Library/Developer/Xcode/DerivedData"),
                             layout == QLatin1String("link") ? alias + "/Projects/dd" : projects + "/dd");
        }
        if (layout == QLatin1String("alias"))
            ignored = alias + "/Projects";
        if (layout == QLatin1String("link")) {
            QVERIFY(QDir(home.homePath("Library/Caches")).removeRecursively());
            kept.append(home.writeFile(projects + "/caches/com.example.Notes/db", 300'000, home.now().addDays(-90)));
            home.makeSymlink(home.homePath("Library/Caches"), alias + "/Projects/caches");
        }
        fixture.writeSettings({{"ignoredFolders", QStringList{ignored}}, {"alwaysUseTrash", toTrash}});
        AppState &state = fixture.state();
        scanEverything(state);

        QTRY_COMPARE(offeredIn(state, {projects}), QStringList());
        QVERIFY2(offeredPaths(state).contains(offered), qPrintable(offered));
        sweepEverything(state);
        for (const QString &file : kept)
            QVERIFY2(exists(file), qPrintable(file));
        QVERIFY(!exists(offered));
    }

    // An ignored folder that is a bind mount of a folder inside a cache
    // (~/models showing ~/Library/Caches/com.big/models): the cache stays
    // listed, as one holding an ignored folder does, and every road's sweep
    // leaves it whole, in both modes.
    void theSourceOfAnIgnoredBindMountStaysWhole_data() { addRemovalModeRows(); }
    void theSourceOfAnIgnoredBindMountStaysWhole()
    {
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString cache = home.homePath("Library/Caches/com.big");
        const QStringList kept{home.writeFile(cache + "/models/weights.bin", 300'000),
                               home.writeFile(cache + "/index", 300'000)};
        const QString models = home.makeFolder(home.homePath("models"));
        QVERIFY(bindMount(cache + "/models", models));
        const auto unbind = qScopeGuard([&] { ::umount2(QFile::encodeName(models).constData(), MNT_DETACH); });
        const QString offered = allocateFile(home.homePath("Movies/other.mov"), 110'000'000);
        fixture.writeSettings({{"ignoredFolders", QStringList{models}}, {"alwaysUseTrash", toTrash}});
        AppState &state = fixture.state();
        scanEverything(state);

        QTRY_VERIFY(offeredPaths(state).contains(offered));
        QVERIFY(offeredPaths(state).contains(cache));
        sweepEverything(state);
        for (const QString &file : kept)
            QVERIFY2(exists(file), qPrintable(file));
        QVERIFY(exists(models + "/weights.bin"));
        QVERIFY(!exists(offered));
        QVERIFY(offeredPaths(state).contains(cache));
    }

    // An ignored folder on a file system that stopped answering (a dead
    // network share) holds no sweep on any road, in either mode: the part
    // whose relation to it can't be told stays, and the sentence says why,
    // while the file system still doesn't answer.
    void anIgnoredFolderThatDoesntAnswerHoldsNoSweep_data() { addRoadRows(); }
    void anIgnoredFolderThatDoesntAnswerHoldsNoSweep()
    {
        QFETCH(QString, road);
        QFETCH(bool, toTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        SilentMount silent(home.makeFolder(home.rootPath("share")));
        if (!silent.isMounted())
            QSKIP("needs /dev/fuse");
        const QString blob = home.writeFile(home.homePath("Library/Caches/com.plain/blob"), 8'000);
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setIgnoredFolders({home.rootPath("share/Projects")});

        sweepOnRoad(state, road, {trashItem("plain", {home.homePath("Library/Caches/com.plain")})});
        QVERIFY(silent.isSilent());
        QVERIFY(exists(blob));
        QCOMPARE(itemsOnRoad(state, road).value(0).id, QStringLiteral("plain"));
        if (road != QLatin1String("panel sweep"))
            QCOMPARE(state.sweepProblem(),
                     std::optional<QString>(QStringLiteral("Nothing could be removed. \u201Ccom.plain\u201D "
                                                           "was left alone: a folder you asked Tidwick to ignore "
                                                           "didn\u2019t answer, so Tidwick couldn\u2019t tell whether "
                                                           "this is inside it.")));
        silent.answer();
    }

    // Entries a hand-edited settings file holds that aren't absolute name
    // the folder their writer meant: "~/x" and "x" from the home folder,
    // "~/L2/../Keep" where the file system leads (after the link ~/L2, not
    // ~/Keep). They stay in the list as written, and one that names no
    // folder shows as missing.
    void entriesThatArentAbsoluteNameTheirFolder_data() { addRemovalModeRows(); }
    void entriesThatArentAbsoluteNameTheirFolder()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString elsewhere = home.makeFolder(home.rootPath("disk/L2"));
        home.makeSymlink(home.homePath("L2"), elsewhere);
        const QStringList kept{allocateFile(home.homePath("Projects/film.mov"), 110'000'000),
                               allocateFile(home.homePath("Work/film.mov"), 110'000'000),
                               home.writeFile(home.rootPath("disk/Keep/dd/") + derivedBuild, 300'000,
                                              home.now().addDays(-90))};
        home.makeSymlink(home.homePath("Library/Developer/Xcode/DerivedData"), home.rootPath("disk/Keep/dd"));
        // What the text "~/L2/../Keep" would suggest, were ".." taken as text.
        const QString offered = allocateFile(home.homePath("Keep/film.mov"), 110'000'000);
        const QStringList written{"~/Projects", "Work", "~/L2/../Keep", "Gone"};
        fixture.writeSettings({{"ignoredFolders", written}, {"alwaysUseTrash", toTrash}});
        AppState &state = fixture.state();
        scanEverything(state);

        QTRY_COMPARE(offeredIn(state, {home.homePath("Projects"), home.homePath("Work"), home.rootPath("disk/Keep")}),
                     QStringList());
        QVERIFY2(offeredPaths(state).contains(offered), qPrintable(offered));
        sweepEverything(state);
        for (const QString &file : kept)
            QVERIFY2(exists(file), qPrintable(file));
        QVERIFY(!exists(offered));

        QStringList missing;
        QCOMPARE(state.ignoredFolders(), written);
        state.refreshIgnoredFolderStates();  // as the settings form does when shown
        QTRY_VERIFY([&] {
            missing.clear();
            for (const IgnoredFolderRow &row : state.ignoredFolderRows())
                if (!row.exists)
                    missing.append(row.path);
            return missing == QStringList{"Gone"};
        }());
        state.addIgnoredFolders({home.homePath("Music")});
        QCOMPARE(fixture.savedSettings().value("ignoredFolders").toStringList(),
                 written + QStringList{home.homePath("Music")});
    }
};

QTEST_GUILESS_MAIN(TestIgnoredSameFolder)
#include "tst_ignoredsamefolder.moc"
