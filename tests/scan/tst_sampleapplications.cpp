/*
 * Builds the sample home with addSampleApplications and checks that each scanner finds exactly the
 * items the sample is meant to show. The checks cover apps, crumbs, downloads, leftovers and
 * backups. The installed app names and bundle identifiers gathered first feed the downloads and
 * leftovers scans, so those two lists depend on the seven apps found.
 */
#include "scan/BackupsScanner.h"
#include "scan/CrumbsScanner.h"
#include "scan/DownloadsScanner.h"
#include "scan/InstalledApps.h"
#include "scan/LeftoversScanner.h"
#include "support/ItemQueries.h"
#include "support/SampleHome.h"

#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

// The sample home shows every finding of these scanners, as a user trying
// the app would see them.
class TestSampleApplications : public QObject
{
    Q_OBJECT
private slots:
    void sampleShowsEveryGroup()
    {
        FixtureHome fx;
        tidwick::testing::addSampleApplications(fx);
        Environment env = fx.environment();
        env.clock = std::make_shared<SystemClock>();

        QStringList names;
        for (const QString &bundle : listAppBundles(env))
            if (const auto app = inspectApp(env, bundle, true))
                names.append(app->name);
        // Sorting makes the check ignore the order in which listAppBundles returns bundles.
        names.sort();
        QCOMPARE(names, (QStringList{"Figma", "Firefox", "Google Chrome", "Obsidian", "Slack",
                                     "Visual Studio Code", "zoom.us"}));

        const InstalledAppIdentifiers installed = installedAppIdentifiers(env);
        // Only Slack's bundle identifier is passed, so the crumbs found are tied to that one app.
        QCOMPARE(itemIds(scanCrumbs(env, {QStringLiteral("com.tinyspeck.slackmacgap")})),
                 (QStringList{"caches", "browsers", "logs"}));
        QCOMPARE(itemIds(scanDownloads(env, installed.names)), (QStringList{"installers", "otherInstallers", "mail"}));
        QCOMPARE(itemIds(scanLeftovers(env, installed.bundleIDs, true)),
                 (QStringList{"leftover:com.spotify.client", "leftover:com.panic.Nova", "leftover:com.toggl.daneel"}));
        QCOMPARE(scanBackups(env).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSampleApplications)
#include "tst_sampleapplications.moc"
