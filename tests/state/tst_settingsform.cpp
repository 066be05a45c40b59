#include "platform/FileInfo.h"
#include "state/IgnoreRules.h"
#include "state/SettingsForm.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::StateFixture;

// The ignore list's rows, which folders the disk still has, and what the
// next start reads of the list.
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

    // Every folder the chooser took is in the list the next start reads,
    // however many it took at once, and each entry of a hand-edited list
    // holds beside one that is no text: a build folder inside it stays
    // through a sweep, in both modes, while one outside the list goes.
    void everyEntryStoredHoldsAtTheNextStart_data()
    {
        QTest::addColumn<QString>("stored");  // "chosen" or "written"
        QTest::addColumn<int>("project");     // the entry whose build folder stays
        QTest::addColumn<bool>("toTrash");
        for (const bool toTrash : {true, false}) {
            const char *mode = toTrash ? "Trash" : "delete";
            QTest::addRow("1200 folders chosen at once, %s", mode) << "chosen" << 1100 << toTrash;
            QTest::addRow("three entries and an integer, %s", mode) << "written" << 1 << toTrash;
        }
    }
    void everyEntryStoredHoldsAtTheNextStart()
    {
        QFETCH(QString, stored);
        QFETCH(int, project);
        QFETCH(bool, toTrash);
        StateFixture fixture;
        const auto folder = [&](int n) { return fixture.home.homePath(QStringLiteral("src/p%1").arg(n)); };
        const QString kept = fixture.home.writeFile(folder(project) + QStringLiteral("/build/blob"), 300'000);
        const QString swept = fixture.home.writeFile(fixture.home.homePath(QStringLiteral("src/other/build/blob")),
                                                     300'000);
        QStringList entries;
        if (stored == QLatin1String("chosen")) {
            for (int n = 1; n <= 1200; ++n)
                entries.append(folder(n));
            fixture.chooseFolders = [&](const FolderChoice &, FolderAnswer answer) { answer(entries); };
            fixture.state().setAlwaysUseTrash(toTrash);
            fixture.state().chooseIgnoredFolders();
            fixture.restart();
        } else {
            entries = {folder(1), folder(2), folder(3)};
            fixture.writeSettings({{QStringLiteral("ignoredFolders"), QVariantList{folder(1), 7, folder(2), folder(3)}},
                                   {QStringLiteral("alwaysUseTrash"), toTrash}});
        }
        AppState &state = fixture.state();
        QCOMPARE(state.ignoredFolders(), entries);

        tidwick::testing::sweepOnRoad(state, QStringLiteral("sweep"),
                    {tidwick::testing::trashItem(QStringLiteral("builds"), {parentFolder(kept), parentFolder(swept)})});
        QVERIFY2(exists(kept), qPrintable(kept));
        QVERIFY2(!exists(swept), qPrintable(swept));
    }
};

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
