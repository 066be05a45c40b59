/*
 * Checks developerSections, which builds the developer cleanup sections from a FixtureHome's
 * environment. It leaves out sources that find nothing, returns the rest in the fixed order dd,
 * sim, arc, pkg, dock, and gives each section its name, icon, subtitle and items. Fake tools made
 * with makeTool stand in for xcrun and docker, and one test makes them wait for each other to show
 * that they run at the same time. The last test runs every command item the sample home offers,
 * then scans again to see that what was offered is gone.
 */
#include "scan/DeveloperSections.h"
#include "scan/Simulators.h"
#include "platform/ToolRunner.h"
#include "support/FixtureHome.h"
#include "support/SampleHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::addSampleDeveloperFiles;

namespace {

// JSON printed by the fake xcrun: one simulator runtime whose identifier ios-17 becomes the item
// id sim:ios-17 that allFiveInTableOrder expects.
const QByteArray runtimeListing =
    R"({"k": {"identifier": "ios-17", "platformIdentifier": "com.apple.platform.iphonesimulator",)"
    R"( "version": "17.4", "sizeBytes": 7000000000}})";
// One usage line of the kind Images, enough for a single docker:images item. The j delimiter is
// needed because the text holds the sequence )" after the percentage, which would end a plain raw
// string.
const QByteArray dockerImages = R"j({"Reclaimable":"2.5GB (40%)","Type":"Images"})j";

// This is the same place as the first entry of env.dockerCandidates, so a tool made here is the
// one the docker search finds.
QString dockerPath(const FixtureHome &fx)
{
    return fx.rootPath(QStringLiteral("usr/local/bin/docker"));
}

QStringList sectionIds(const QList<DevSection> &sections)
{
    QStringList ids;
    for (const DevSection &section : sections)
        ids.append(section.id);
    return ids;
}

} // namespace

class TestDeveloperSections : public QObject
{
    Q_OBJECT
private slots:
    void nothingFoundGivesNoSections()
    {
        FixtureHome fx;
        // With no folders or tools in the fixture, every source finds nothing and no empty section
        // is returned.
        QVERIFY(developerSections(fx.environment()).isEmpty());
    }

    void onlyDocker()
    {
        FixtureHome fx;
        fx.makeTool(dockerPath(fx), "echo '" + dockerImages + "'");
        const QList<DevSection> sections = developerSections(fx.environment());
        // Only the docker source has anything, so the other four sections are absent rather than
        // empty.
        QCOMPARE(sectionIds(sections), QStringList{QStringLiteral("dock")});
        const DevSection &dock = sections.at(0);
        QCOMPARE(dock.name, QStringLiteral("Docker"));
        QCOMPARE(dock.icon, QStringLiteral("cube.transparent"));
        QCOMPARE(dock.subtitle, QStringLiteral("Images, build cache and volumes no container is using."));
        QCOMPARE(dock.items.size(), 1);
        QCOMPARE(dock.items.at(0).id, QStringLiteral("docker:images"));
    }

    void allFiveInTableOrder()
    {
        FixtureHome fx;
        // A 1,200,000-byte build file in one project folder, dated four days before the fixture
        // clock.
        fx.writeFile(fx.homePath(QStringLiteral("Library/Developer/Xcode/DerivedData/"
                                                "App-abcdefghijklmnopqrstuvwxyzab/Build/x")),
                     1'200'000, fx.now().addDays(-4));
        // The simulator source is given both an Xcode.app folder and a fake xcrun that lists one
        // runtime.
        fx.makeFolder(fx.rootPath(QStringLiteral("Applications/Xcode.app")));
        fx.makeTool(fx.environment().xcrunPath, "echo '" + runtimeListing + "'");
        fx.writeFile(fx.homePath(QStringLiteral("Library/Developer/Xcode/Archives/2026-01-02/App.xcarchive/x")),
                     50'000);
        fx.writeFile(fx.homePath(QStringLiteral(".npm/_cacache/index")), 70'000);
        fx.makeTool(dockerPath(fx), "echo '" + dockerImages + "'");

        const QList<DevSection> sections = developerSections(fx.environment());
        QCOMPARE(sectionIds(sections), (QStringList{"dd", "sim", "arc", "pkg", "dock"}));
        // firstItem is only a prefix because the dd and arc ids go on past it; the sim, pkg and
        // docker ids are given in full.
        struct Meta { const char *name, *icon, *subtitle, *firstItem; };
        const Meta expected[] = {
            {"Xcode DerivedData", "hammer", "Build files Xcode recreates the next time you build.",
             "dd:"},
            {"Simulators & Devices", "iphone",
             "Simulator runtimes and device files. Xcode can download them again.", "sim:ios-17"},
            {"Archives", "archivebox", "Builds you shipped. Keep any you still need crash reports for.",
             "arc:"},
            {"Package caches", "shippingbox",
             "Downloaded packages kept for quicker installs. Fetched again when needed.",
             "pkg:.npm/_cacache"},
            {"Docker", "cube.transparent", "Images, build cache and volumes no container is using.",
             "docker:images"},
        };
        // QCOMPARE returns from the test on failure, so by here sections has exactly five entries
        // and expected[i] stays in range.
        for (int i = 0; i < sections.size(); ++i) {
            QCOMPARE(sections.at(i).name, QLatin1String(expected[i].name));
            QCOMPARE(sections.at(i).icon, QLatin1String(expected[i].icon));
            QCOMPARE(sections.at(i).subtitle, QLatin1String(expected[i].subtitle));
            QCOMPARE(sections.at(i).items.size(), 1);
            QVERIFY2(sections.at(i).items.at(0).id.startsWith(QLatin1String(expected[i].firstItem)),
                     qPrintable(sections.at(i).items.at(0).id));
        }
    }

    void toolsRunAtTheSameTime()
    {
        // Each fake tool answers only once it has seen the other start; run
        // one after the other, the first would give up and report nothing.
        FixtureHome fx;
        // Script body that runs after set -- has named two tools. It touches $1.started beside
        // itself, then polls for $2.started every 0.05 s and exits 1 after 200 tries, about ten
        // seconds.
        const QByteArray waitFor = "i=0\ntouch \"$(dirname \"$0\")/$1.started\"\n"
                                   "while [ ! -e \"$(dirname \"$0\")/$2.started\" ]; do\n"
                                   "  i=$((i+1)); [ $i -gt 200 ] && exit 1; sleep 0.05\ndone\n";
        fx.makeFolder(fx.rootPath(QStringLiteral("Applications/Xcode.app")));
        const QString xcrun = fx.environment().xcrunPath;
        const QString docker = dockerPath(fx);
        // set -- makes $1 xcrun and $2 docker, so xcrun marks itself and waits for docker; the
        // docker script swaps the two.
        fx.makeTool(xcrun, "set -- xcrun docker\n" + waitFor + "echo '" + runtimeListing + "'");
        fx.makeTool(docker, "set -- docker xcrun\n" + waitFor + "echo '" + dockerImages + "'");
        // Both tools' markers go to their own folders; link them into one.
        fx.makeSymlink(fx.rootPath(QStringLiteral("usr/bin/docker.started")),
                       fx.rootPath(QStringLiteral("usr/local/bin/docker.started")));
        fx.makeSymlink(fx.rootPath(QStringLiteral("usr/local/bin/xcrun.started")),
                       fx.rootPath(QStringLiteral("usr/bin/xcrun.started")));
        // Only the simulator and docker sources are given anything here, so seeing both sections
        // means neither tool gave up waiting.
        QCOMPARE(sectionIds(developerSections(fx.environment())),
                 (QStringList{QStringLiteral("sim"), QStringLiteral("dock")}));
    }

    void sampleHomeCommandsRemoveWhatTheyOffer()
    {
        FixtureHome fx;
        addSampleDeveloperFiles(fx);
        Environment env = fx.environment();
        env.clock = std::make_shared<SystemClock>();  // the sample is dated from now

        const QList<DevSection> before = developerSections(env);
        QCOMPARE(sectionIds(before), (QStringList{"dd", "sim", "arc", "pkg", "dock"}));
        int commands = 0;
        for (const DevSection &section : before) {
            for (const CleanupItem &item : section.items) {
                if (!item.action.isCommand())
                    continue;
                ++commands;
                // An absent result or a nonzero status fails the test, and the message names the
                // item.
                const auto result = runTool(item.action.executable, item.action.arguments, 60);
                QVERIFY2(result && result->status == 0, qPrintable(item.id));
            }
        }
        QCOMPARE(commands, 3 + 4);  // three deletable runtimes, four Docker kinds

        const QList<DevSection> after = developerSections(env);
        // After the prunes the sample's docker has nothing left to reclaim, so its section is gone
        // while the other four remain.
        QCOMPARE(sectionIds(after), (QStringList{"dd", "sim", "arc", "pkg"}));
        // Index 1 is sim by the order just checked; the section still has items, but none of them
        // is a runtime.
        for (const CleanupItem &item : after.at(1).items)
            QVERIFY2(!item.id.startsWith(simRuntimeIdPrefix), qPrintable(item.id));
    }
};

QTEST_GUILESS_MAIN(TestDeveloperSections)
#include "tst_developersections.moc"
