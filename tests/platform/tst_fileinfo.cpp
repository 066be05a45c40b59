/*
 * Tests the file-level helpers: shortening paths under home, type checks that look at a link
 * rather than through it, package extensions, whether a raw name decodes faithfully, folder
 * listing that drops hidden and undecodable names, and how an Environment maps system and home
 * paths onto its roots.
 */
#include "platform/Environment.h"
#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

class TestFileInfo : public QObject
{
    Q_OBJECT
private slots:
    void abbreviation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("home itself") << "/home/ann" << "~";
        QTest::newRow("below home") << "/home/ann/Library/Caches" << "~/Library/Caches";
        // Matching is by whole path component, so "/home/ann2" shares the text prefix but is not
        // under home.
        QTest::newRow("sibling sharing a prefix") << "/home/ann2/x" << "/home/ann2/x";
        QTest::newRow("elsewhere") << "/Applications/X.app" << "/Applications/X.app";
    }
    void abbreviation()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(abbreviatedPath(path, QStringLiteral("/home/ann")), text);
    }

    // Each check looks at the link itself. A link to a folder is not a directory or regular file,
    // a dangling link exists, and a linked .app is not a package.
    void linkSafeQuestions()
    {
        FixtureHome fx;
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("real")));
        const QString file = fx.writeFile(fx.homePath(QStringLiteral("real/f")), 10);
        const QString toFolder = fx.makeSymlink(fx.homePath(QStringLiteral("toFolder")), folder);
        const QString dangling = fx.makeSymlink(fx.homePath(QStringLiteral("dangling")), fx.homePath(QStringLiteral("nope")));
        const QString app = fx.makeFolder(fx.homePath(QStringLiteral("X.app")));
        const QString linkedApp = fx.makeSymlink(fx.homePath(QStringLiteral("Y.app")), app);

        QVERIFY(isDirectory(folder));
        QVERIFY(!isDirectory(toFolder));
        QVERIFY(isSymlink(toFolder));
        QVERIFY(exists(dangling));
        QVERIFY(!exists(fx.homePath(QStringLiteral("nope"))));
        QVERIFY(isRegularFile(file));
        QVERIFY(!isRegularFile(toFolder));
        QVERIFY(isPackage(app));
        QVERIFY(!isPackage(linkedApp));
        QVERIFY(!isPackage(folder));
        // The extension is matched without regard to case.
        QVERIFY(hasPackageExtension(QStringLiteral("Thing.XCARCHIVE")));
    }

    // Rows follow their labels: only well-formed names count as faithful. A leading byte-order
    // mark is rejected, while the replacement character written in the name is accepted.
    void faithfulNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("faithful");
        QTest::newRow("ASCII") << QByteArray("notes.txt") << true;
        QTest::newRow("accented") << QByteArray("caf\xc3\xa9") << true;
        QTest::newRow("the replacement character itself") << QByteArray("\xef\xbf\xbd.iso") << true;
        QTest::newRow("a stray byte") << QByteArray("\xff.iso") << false;
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false;
        QTest::newRow("cut short") << QByteArray("ab\xc3") << false;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("byte-order mark in front") << QByteArray("\xef\xbb\xbfname") << false;
    }
    void faithfulNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, faithful);
        // The string_view gets the explicit byte length, so the raw bytes are passed as they are.
        QCOMPARE(isFaithfulName(std::string_view(name.constData(), std::size_t(name.size()))), faithful);
    }

    void frameworksAreNotPackages()
    {
        for (const char *name : {"Foo.framework", "en.lproj"})
            QVERIFY(!hasPackageExtension(QLatin1String(name)));
        // .framework and .lproj are not package extensions; .bundle is.
        QVERIFY(hasPackageExtension(QStringLiteral("Plug.bundle")));
    }

    // A named place is followed when it is a link, a folder found inside a
    // listing never is; names that would decode to another file are left out.
    void folderListing()
    {
        FixtureHome fx;
        const QString real = fx.makeFolder(fx.homePath(QStringLiteral("Other disk/Caches")));
        fx.writeFile(real + QStringLiteral("/com.example.Notes"), 10);
        fx.writeFile(real + QStringLiteral("/.hidden"), 10);
        // A one-byte name that is not valid UTF-8. It must be left out of every listing.
        QVERIFY(allocateRawNamed(real, "\xff", 10) > 0);
        // A file really named with the replacement character is kept, so the listing must tell it
        // apart from the undecodable one.
        fx.writeFile(real + QStringLiteral("/\uFFFD"), 10);
        const QString link = fx.makeSymlink(fx.homePath(QStringLiteral("Linked")), real);

        // A named link is followed. With hidden entries skipped, only the two decodable visible
        // names remain.
        QStringList named = listFolder(link, HiddenEntries::skip).value_or(QStringList());
        named.sort();
        QCOMPARE(named, (QStringList{QStringLiteral("com.example.Notes"), QStringLiteral("\uFFFD")}));
        // Including hidden entries adds .hidden, giving three; the undecodable name still stays
        // out.
        QCOMPARE(listFolder(link, HiddenEntries::include).value_or(QStringList()).size(), 3);
        // As a found entry the link is not followed: listFolder gives no value and folderEntries
        // gives an empty list. The real folder still lists its two names.
        QVERIFY(!listFolder(link, HiddenEntries::skip, FolderReach::foundEntry));
        QCOMPARE(folderEntries(link, HiddenEntries::skip, FolderReach::foundEntry), QStringList());
        QCOMPARE(listFolder(real, HiddenEntries::skip, FolderReach::foundEntry).value_or(QStringList()).size(), 2);
    }

    void environmentRootsSystemPaths()
    {
        // The root's trailing slash must not double up when joined.
        const Environment rooted = Environment::forRoot(QStringLiteral("/r/Users/ann"), QStringLiteral("/r/"));
        QCOMPARE(rooted.rootPath(QStringLiteral("/Applications")), QStringLiteral("/r/Applications"));
        QCOMPARE(rooted.homePath(QStringLiteral("Library/Caches")), QStringLiteral("/r/Users/ann/Library/Caches"));
        const Environment plain = Environment::forRoot(QStringLiteral("/home/ann"), QStringLiteral("/"));
        QCOMPARE(plain.rootPath(QStringLiteral("/Applications")), QStringLiteral("/Applications"));
        // The third Docker candidate lies under the home folder.
        QCOMPARE(plain.dockerCandidates.at(2), QStringLiteral("/home/ann/.docker/bin/docker"));

        qputenv("TIDWICK_ROOT", "/tmp/sample");
        QCOMPARE(Environment::fromProcess().systemRoot, QStringLiteral("/tmp/sample"));
        // The variable is removed so fromProcess falls back to "/" here and in later tests.
        qunsetenv("TIDWICK_ROOT");
        QCOMPARE(Environment::fromProcess().systemRoot, QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
