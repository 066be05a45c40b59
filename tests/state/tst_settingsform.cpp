#include "state/IgnoreRules.h"
#include "state/SettingsForm.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

// The ignore list's rows and which folders the disk still has.
class TestSettingsForm : public QObject
{
    Q_OBJECT
private slots:
    void rowsShowTheHomeAsATildeAndSayWhatIsMissing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("inside the home") << "/home/ann/Movies" << false << "~/Movies" << "/home/ann/Movies";
        QTest::newRow("the home itself") << "/home/ann" << false << "~" << "/home/ann";
        QTest::newRow("a sibling of the home") << "/home/ann2/x" << false << "/home/ann2/x" << "/home/ann2/x";
        QTest::newRow("missing") << "/home/ann/Old" << true << "~/Old" << "/home/ann/Old no longer exists";
        // Entries that aren't absolute show as written; their tooltip names
        // the folder they mean.
        QTest::newRow("written with a tilde") << "~/Movies" << false << "~/Movies" << "/home/ann/Movies";
        QTest::newRow("relative, missing") << "Old" << true << "Old" << "/home/ann/Old no longer exists";
    }

    void rowsShowTheHomeAsATildeAndSayWhatIsMissing()
    {
        QFETCH(QString, path);
        QFETCH(bool, missing);
        QFETCH(QString, shown);
        QFETCH(QString, tooltip);
        const QList<IgnoredFolderRow> rows =
            ignoredFolderRows({path}, missing ? QSet<QString>{path} : QSet<QString>{}, QStringLiteral("/home/ann"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().path, path);
        QCOMPARE(rows.first().shownPath, shown);
        QCOMPARE(rows.first().exists, !missing);
        QCOMPARE(rows.first().tooltip, tooltip);
        QCOMPARE(rows.first().place, tooltip.section(QStringLiteral(" no longer"), 0, 0));
    }

    // Anything at the path counts, as the file manager would see it; a link
    // whose target is gone shows nothing there. An entry that isn't absolute
    // is looked for from the home folder, its ".." as the file system takes
    // it: after a link, not where its text suggests.
    void missingFoldersAreThoseWithNothingAtTheirPath()
    {
        FixtureHome home;
        const QString folder = home.makeFolder(home.homePath(QStringLiteral("Projects")));
        const QString file = home.writeFile(home.homePath(QStringLiteral("notes.txt")), 10);
        const QString link = home.makeSymlink(home.homePath(QStringLiteral("Linked")), folder);
        const QString dangling = home.makeSymlink(home.homePath(QStringLiteral("Dangling")), home.homePath(QStringLiteral("Nowhere")));
        const QString gone = home.homePath(QStringLiteral("Gone"));
        const QString underAFile = file + QStringLiteral("/inside");
        home.makeFolder(home.rootPath(QStringLiteral("data/deep/L2")));
        home.makeSymlink(home.homePath(QStringLiteral("L2")), home.rootPath(QStringLiteral("data/deep/L2")));
        const QStringList entries{folder, file, link, dangling, gone, underAFile, QStringLiteral("~/Projects"),
                                  QStringLiteral("Projects"), QStringLiteral("Gone"), QStringLiteral("~/L2/../Projects"),
                                  QStringLiteral("~/L2/../L2")};
        const QSet<QString> missing = missingIgnoredFolders(entries, home.homePath(QString()));
        QCOMPARE(missing, (QSet<QString>{dangling, gone, underAFile, QStringLiteral("Gone"),
                                         QStringLiteral("~/L2/../Projects")}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
