/*
 * Tests deleteTree, which removes a folder tree found by a scan. It returns no value on full
 * success, or a message naming what stayed. Each case builds a fixture and then checks what
 * remains. Links go as links and targets outside stay whole. Entries that cannot be removed keep
 * their folders, and mounts below are not entered. A tree deeper than the walk's bound keeps its
 * deep part. The mount case needs a private mount namespace, entered once in initTestCase.
 */
#include "platform/FileInfo.h"
#include "platform/TreeDeletion.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/mount.h>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::ImmutableFlag;
using tidwick::testing::TmpfsMount;

namespace {

// Set once per run; true only when a private mount namespace was entered.
bool g_privateMounts = false;

// As a scan that found the path just now would hand it on.
std::optional<QString> deleteFound(const QString &path)
{
    // Pairs the path with its identity read now, and with the live mount table.
    return deleteTree({path, identityAt(path)}, readMountTable());
}

// Sorted by name, including hidden and special entries, so an empty list means an empty folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Outside the folder to delete: what its links point at.
struct Targets {
    QString folder;
    QString file;
    explicit Targets(FixtureHome &fx)
        : folder(fx.makeFolder(fx.rootPath(QStringLiteral("elsewhere/project")))),
          file(fx.writeText(fx.rootPath(QStringLiteral("elsewhere/notes.txt")), "notes"))
    {
        fx.writeText(folder + QStringLiteral("/main.c"), "int main;");
    }
    // True only when the folder holds just main.c and the file still exists, so any deletion
    // through a link shows.
    bool whole() const
    {
        return entries(folder) == QStringList{QStringLiteral("main.c")} && exists(file);
    }
};

} // namespace

class TestTreeDeletion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = tidwick::testing::enterPrivateMountNamespace(); }

    void deletesEverythingButFollowsNoLink()
    {
        FixtureHome fx;
        Targets targets(fx);
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("cache")));
        // Covers a deep file, links to a folder and to a file, a dangling link, a fifo and an
        // empty folder.
        fx.writeFile(root + QStringLiteral("/a/b/c/data.bin"), 20'000);
        fx.makeSymlink(root + QStringLiteral("/a/to-folder"), targets.folder);
        fx.makeSymlink(root + QStringLiteral("/a/b/to-file"), targets.file);
        fx.makeSymlink(root + QStringLiteral("/dangling"), QStringLiteral("/nowhere"));
        fx.makeFifo(root + QStringLiteral("/a/pipe"));
        fx.makeFolder(root + QStringLiteral("/empty"));

        // No value means nothing was left behind.
        QCOMPARE(deleteFound(root), std::optional<QString>());
        QVERIFY(!exists(root));
        QVERIFY(targets.whole());
    }

    void aLinkIsDeletedAsTheLink()
    {
        FixtureHome fx;
        Targets targets(fx);
        const QString link = fx.makeSymlink(fx.rootPath(QStringLiteral("link")), targets.folder);
        QCOMPARE(deleteFound(link), std::optional<QString>());
        QVERIFY(!exists(link));
        QVERIFY(targets.whole());
        // A path already gone gives an error, and so does a relative one.
        QVERIFY(deleteFound(link).has_value());  // already gone
        QVERIFY(deleteFound(QStringLiteral("relative")).has_value());
    }

    // What cannot go stays, with the folders that hold it; the rest goes.
    void anImmutableFileStaysWithItsFolders()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("cache")));
        const QString kept = fx.writeText(root + QStringLiteral("/x/locked.txt"), "kept");
        fx.writeText(root + QStringLiteral("/x/free.txt"), "free");
        fx.writeText(root + QStringLiteral("/y/free.txt"), "free");
        ImmutableFlag flag(kept);
        if (!flag.isSet())
            QSKIP("the immutable flag needs root and a file system that has it");
        const auto error = deleteFound(root);
        QVERIFY(error);
        // The message names the item by its file name in curly quotes.
        QVERIFY(error->contains(QStringLiteral("“locked.txt” couldn’t be removed.")));
        // y and x/free.txt went; x stays only because it holds locked.txt.
        QCOMPARE(entries(root), QStringList{"x"});
        QCOMPARE(entries(root + QStringLiteral("/x")), QStringList{"locked.txt"});
    }

    // Neither another file system nor a bind mount of this one is entered,
    // even by a deletion whose table missed them (made after it was read).
    void mountsBelowAreNotEntered()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        Targets targets(fx);
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("cache")));
        const QString volume = fx.makeFolder(root + QStringLiteral("/volume"));
        const QString bound = fx.makeFolder(root + QStringLiteral("/bound"));
        fx.writeText(root + QStringLiteral("/plain.txt"), "plain");
        // The file written next lands on the tmpfs, not in the fixture.
        TmpfsMount mount(volume);
        QVERIFY(mount.isMounted());
        fx.writeText(volume + QStringLiteral("/on-volume.txt"), "stays");
        QVERIFY(::mount(QFile::encodeName(targets.folder).constData(), QFile::encodeName(bound).constData(),
                        nullptr, MS_BIND, nullptr) == 0);
        // MNT_DETACH unbinds lazily, even if something still uses the mount.
        const auto unbind = qScopeGuard([&] { ::umount2(QFile::encodeName(bound).constData(), MNT_DETACH); });

        // An empty table gives deleteTree no mount to avoid, so it must notice the mounts itself.
        // They stay, hence an error.
        QVERIFY(deleteTree({root, identityAt(root)}, MountTable()).has_value());
        QCOMPARE(entries(root), (QStringList{"bound", "volume"}));
        QCOMPARE(entries(volume), QStringList{"on-volume.txt"});
        QVERIFY(targets.whole());
    }

    // A tree deeper than the walk keeps open is left below that depth.
    void aVeryDeepTreeStopsAtTheBound()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("deep")));
        QString path = root;
        // Builds 300 nested d folders, deeper than the walk's bound.
        for (int i = 0; i < 300; ++i)
            path += QStringLiteral("/d");
        fx.writeText(path + QStringLiteral("/bottom.txt"), "bottom");
        fx.writeText(root + QStringLiteral("/top.txt"), "top");
        QVERIFY(deleteFound(root).has_value());
        QVERIFY(exists(path + QStringLiteral("/bottom.txt")));
        // Everything above the bound is still removed.
        QVERIFY(!exists(root + QStringLiteral("/top.txt")));
    }
};

QTEST_GUILESS_MAIN(TestTreeDeletion)
#include "tst_treedeletion.moc"
