#include "platform/Environment.h"
#include "platform/FileInfo.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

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
        QTest::newRow("sibling sharing a prefix") << "/home/ann2/x" << "/home/ann2/x";
        QTest::newRow("elsewhere") << "/Applications/X.app" << "/Applications/X.app";
    }
    void abbreviation()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(abbreviatedPath(path, QStringLiteral("/home/ann")), text);
    }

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
        QVERIFY(hasPackageExtension(QStringLiteral("Thing.XCARCHIVE")));
    }

    void environmentRootsSystemPaths()
    {
        const Environment rooted = Environment::forRoot(QStringLiteral("/r/Users/ann"), QStringLiteral("/r/"));
        QCOMPARE(rooted.rootPath(QStringLiteral("/Applications")), QStringLiteral("/r/Applications"));
        QCOMPARE(rooted.homePath(QStringLiteral("Library/Caches")), QStringLiteral("/r/Users/ann/Library/Caches"));
        const Environment plain = Environment::forRoot(QStringLiteral("/home/ann"), QStringLiteral("/"));
        QCOMPARE(plain.rootPath(QStringLiteral("/Applications")), QStringLiteral("/Applications"));
        QCOMPARE(plain.dockerCandidates.at(2), QStringLiteral("/home/ann/.docker/bin/docker"));

        qputenv("TIDWICK_ROOT", "/tmp/sample");
        QCOMPARE(Environment::fromProcess().systemRoot, QStringLiteral("/tmp/sample"));
        qunsetenv("TIDWICK_ROOT");
        QCOMPARE(Environment::fromProcess().systemRoot, QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
