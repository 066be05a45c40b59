/*
 * Exercises the installed-application scan: listing app bundles under the shared and per-user
 * Applications folders, inspecting one bundle into a name, version, identifier and measured parts,
 * and matching Library folders and launch agents to an application. Each test builds a throwaway
 * home with FixtureHome and takes its Environment. It passes that to listAppBundles, inspectApp,
 * appParts, installedAppIdentifiers or isLaunchAgentOf. Results are compared as paths relative to
 * ~/Library where order matters. Data-driven tests pair a _data slot that fills QTest rows with a
 * slot of the same name that fetches them, and QtTest runs the pair once per row.
 */
#include "platform/FileMetadata.h"
#include "platform/PropertyList.h"
#include "platform/RemovalTarget.h"
#include "scan/InstalledApps.h"
#include "support/EffectiveUser.h"
#include "support/FixtureHome.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::EffectiveUser;
using tidwick::testing::FixtureHome;

namespace {

// Builds noon UTC timestamps for the lastUsed rows, so comparisons do not depend on the machine's
// time zone; only month and day vary between rows.
QDateTime day(int month, int d)
{
    return QDateTime(QDate(2026, month, d), QTime(12, 0), Qt::UTC);
}

// Projects candidates to their kind labels, keeping order, so labeling and ordering can be checked
// with one QStringList comparison.
QStringList kinds(const QList<AppPartCandidate> &parts)
{
    QStringList list;
    for (const auto &part : parts)
        list.append(part.kind);
    return list;
}

// Strips the fixture's Library prefix, e.g. <home>/Library/Caches/x becomes Caches/x. Paths
// outside Library stay absolute, so anything that escaped the Library stands out in a failure
// message.
QStringList relativePaths(const FixtureHome &fx, const QList<AppPartCandidate> &parts)
{
    QStringList list;
    // Appending the slash keeps a sibling such as LibraryOld from matching the prefix.
    const QString library = fx.homePath(QStringLiteral("Library")) + QLatin1Char('/');
    for (const auto &part : parts)
        list.append(part.path.startsWith(library) ? part.path.mid(library.size()) : part.path);
    return list;
}

// The shared Applications folder lives under the fixture root, not its home, which is how tests
// place apps outside ~/Applications.
QString applications(const FixtureHome &fx)
{
    return fx.rootPath(QStringLiteral("Applications"));
}

} // namespace

// One private slot per behavior; QTEST_GUILESS_MAIN below runs the slots in declaration order,
// each building its own FixtureHome so no state is shared between them.
class TestInstalledApps : public QObject
{
    Q_OBJECT
private slots:
    // Expects the direct bundle, one bundle a folder level down, the one in ~/Applications, and
    // Suite.app itself. Bundles nested in another bundle, bundles two folders deep, anything
    // reached through a symlink, and plain files must all be absent.
    void listingFindsWhatAUserInstalled()
    {
        FixtureHome fx;
        const QString apps = applications(fx);
        const QString direct = fx.makeApp(apps, QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
        const QString inFolder = fx.makeApp(apps + QStringLiteral("/Utilities"), QStringLiteral("Monitor"),
                                            QStringLiteral("com.example.Monitor"));
        const QString mine = fx.makeApp(fx.homePath(QStringLiteral("Applications")), QStringLiteral("Notes"),
                                        QStringLiteral("com.example.Notes"));
        // Suite.app exists only as the parent of Inner.app, yet the expected list names it. A
        // folder ending in .app counts as a bundle, and Inner.app inside it is not listed.
        fx.makeApp(apps + QStringLiteral("/Suite.app/Contents/Apps"), QStringLiteral("Inner"),
                   QStringLiteral("com.example.Inner"));
        // A .bundle folder also hides what it contains: Tool.app must not be listed.
        fx.makeApp(apps + QStringLiteral("/Kit.bundle"), QStringLiteral("Tool"), QStringLiteral("com.example.Tool"));
        // Two folder levels below Applications, so Pong.app must be missing from the result.
        fx.makeApp(apps + QStringLiteral("/Games/Arcade"), QStringLiteral("Pong"), QStringLiteral("com.example.Pong"));
        // Neither link may add entries: Alias.app would duplicate Editor, and More would list
        // Monitor a second time under another path.
        fx.makeSymlink(apps + QStringLiteral("/Alias.app"), direct);
        fx.makeSymlink(apps + QStringLiteral("/More"), apps + QStringLiteral("/Utilities"));
        fx.writeFile(apps + QStringLiteral("/README.txt"), 10);

        QStringList found = listAppBundles(fx.environment());
        // Both sides are sorted because the listing follows directory iteration order, which the
        // test does not fix.
        found.sort();
        QStringList expected{direct, inFolder, mine, apps + QStringLiteral("/Suite.app")};
        expected.sort();
        QCOMPARE(found, expected);
    }

    // ~/Applications is a named place: moved to another disk and linked
    // back, its applications are still listed; a link inside it is not.
    void linkedApplicationsFolder()
    {
        FixtureHome fx;
        const QString elsewhere = fx.makeFolder(fx.homePath(QStringLiteral("Other disk/Apps")));
        fx.makeApp(elsewhere, QStringLiteral("Figma"), QStringLiteral("com.figma.Desktop"));
        const QString spare = fx.makeApp(fx.homePath(QStringLiteral("Spare")), QStringLiteral("Spare"),
                                         QStringLiteral("com.example.Spare"));
        // A link inside the moved folder that points at a real bundle; it must not be listed even
        // though its target is a valid app.
        fx.makeSymlink(elsewhere + QStringLiteral("/Spare.app"), spare);
        QVERIFY(QDir(fx.homePath(QStringLiteral("Applications"))).removeRecursively());
        // Replaces the real ~/Applications with a symlink, so the folder itself is reached only
        // through a link.
        fx.makeSymlink(fx.homePath(QStringLiteral("Applications")), elsewhere);

        const Environment env = fx.environment();
        // The bundle is reported under the link's path, not under Other disk/Apps, and Spare.app
        // is absent.
        QCOMPARE(listAppBundles(env), QStringList{fx.homePath(QStringLiteral("Applications/Figma.app"))});
        // The identifier set agrees with the listing: only the moved app's identifier, nothing
        // from the linked Spare bundle.
        QCOMPARE(installedAppIdentifiers(env).bundleIDs, QSet<QString>{QStringLiteral("com.figma.Desktop")});
    }

    // Columns: the bundle identifier, whether an _MASReceipt file is added, whether the app sits
    // in ~/Applications, and whether inspectApp should return a value. A com.apple. identifier is
    // dropped unless a receipt is present. com.applesauce. does not trip the com.apple. check.
    // ownBundleIdentifier is dropped even with a receipt and a home-folder location.
    void systemAndOwnApplicationsAreLeftOut_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("inHome");
        QTest::addColumn<bool>("listed");
        QTest::newRow("system app") << "com.apple.Safari" << false << false << false;
        QTest::newRow("Apple app from the App Store") << "com.apple.iMovieApp" << true << false << true;
        QTest::newRow("other maker") << "com.example.Editor" << false << false << true;
        QTest::newRow("apple-like but not com.apple.") << "com.applesauce.Tool" << false << false << true;
        QTest::newRow("this application") << ownBundleIdentifier << false << false << false;
        QTest::newRow("this application in ~/Applications") << ownBundleIdentifier << true << true << false;
    }
    void systemAndOwnApplicationsAreLeftOut()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, receipt);
        QFETCH(bool, inHome);
        QFETCH(bool, listed);
        FixtureHome fx;
        const QString folder = inHome ? fx.homePath(QStringLiteral("Applications")) : applications(fx);
        const QString app = fx.makeApp(folder, QStringLiteral("Some App"), identifier);
        // Writes a store receipt inside the bundle; for a com.apple. identifier this turns a
        // skipped system app into a listed one.
        if (receipt)
            fx.writeFile(app + QStringLiteral("/Contents/_MASReceipt/receipt"), 100);
        const auto inspected = inspectApp(fx.environment(), app, true);
        // Only whether a result exists is checked here, not its contents.
        QCOMPARE(inspected.has_value(), listed);
    }

    // A bundle with an executable but no Info.plist has no identifier. Its name comes from the
    // folder without .app, and its version falls back to an em dash. The only Library part is
    // found by that name.
    void bundleWithoutInfoPlist()
    {
        FixtureHome fx;
        const QString app = fx.writeFile(applications(fx) + QStringLiteral("/Bare Tool.app/Contents/MacOS/bare"), 50'000);
        const QString bundle = applications(fx) + QStringLiteral("/Bare Tool.app");
        const QString support = fx.writeFile(fx.homePath(QStringLiteral("Library/Application Support/Bare Tool/db")), 9000);
        // A preferences file with an empty base name must not become a part, which the expected
        // count of two confirms.
        fx.writeFile(fx.homePath(QStringLiteral("Library/Preferences/.plist")), 10);

        const auto inspected = inspectApp(fx.environment(), bundle, true);
        QVERIFY(inspected);
        QVERIFY(!inspected->bundleID);
        QCOMPARE(inspected->name, QStringLiteral("Bare Tool"));
        QCOMPARE(inspected->version, QStringLiteral("\u2014"));
        QCOMPARE(inspected->parts.size(), 2);
        // The bundle itself comes first, sized by the allocated size of its single file, with the
        // flag false; identityAt supplies the filesystem identity that AppPart equality also
        // compares.
        QCOMPARE(inspected->parts.at(0),
                 (AppPart{QStringLiteral("Application"), bundle, FixtureHome::allocated(app), false, identityAt(bundle)}));
        QCOMPARE(inspected->parts.at(1).kind, QStringLiteral("Application Support"));
        QCOMPARE(inspected->parts.at(1).bytes, FixtureHome::allocated(support));
    }

    // CFBundleShortVersionString wins when it is a string. A non-string value is passed over in
    // favor of CFBundleVersion. With neither key, the em dash is shown.
    void version_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("version");
        const QString shortKey = QStringLiteral("CFBundleShortVersionString");
        const QString longKey = QStringLiteral("CFBundleVersion");
        QTest::newRow("short version first") << QVariantMap{{shortKey, "2.1"}, {longKey, "2104"}} << "2.1";
        QTest::newRow("only the build") << QVariantMap{{longKey, "2104"}} << "2104";
        QTest::newRow("short of the wrong type") << QVariantMap{{shortKey, 3}, {longKey, "88"}} << "88";
        QTest::newRow("neither") << QVariantMap{} << "\u2014";
    }
    void version()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, version);
        FixtureHome fx;
        // Created with an empty identifier and then given a hand-written Info.plist, so each row
        // controls the version keys exactly.
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Tool"), QString());
        // inspectApp must return a value for the dereference below, so every row also carries an
        // ordinary third-party identifier.
        info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.Tool"));
        fx.writePlist(app + QStringLiteral("/Contents/Info.plist"), info);
        QCOMPARE(inspectApp(fx.environment(), app, false)->version, version);
    }

    // Each row gives raw Info.plist bytes and the identifier expected from them. An empty expected
    // identifier means the file could not be read, yet the bundle must still be inspected and
    // listed by name.
    void damagedInfoPlistNeverStopsAScan_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("identifier");
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.Tool")},
                               {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.0")}};
        QTest::newRow("binary") << toBinaryPropertyList(info) << "com.example.Tool";
        // chopped(9) drops the last nine bytes of a valid binary list; the expected empty
        // identifier says this must fail to parse.
        QTest::newRow("truncated binary") << toBinaryPropertyList(info).chopped(9) << QString();
        QTest::newRow("truncated xml") << toXmlPropertyList(info).left(120) << QString();
        QTest::newRow("malformed") << QByteArray("<plist><dict><key>CFBundleIdentifier</key></dict>")
                                   << QString();
        // Only the binary header, with nothing after it.
        QTest::newRow("binary header only") << QByteArray("bplist00") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void damagedInfoPlistNeverStopsAScan()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, identifier);
        FixtureHome fx;
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Tool"), QString());
        fx.writeText(app + QStringLiteral("/Contents/Info.plist"), content);
        const Environment env = fx.environment();

        const auto inspected = inspectApp(env, app, true);
        QVERIFY(inspected);
        QCOMPARE(inspected->bundleID.value_or(QString()), identifier);
        // The version follows the identifier: a parsed file yields 3.0, an unreadable one the em
        // dash fallback.
        QCOMPARE(inspected->version, identifier.isEmpty() ? QStringLiteral("\u2014") : QStringLiteral("3.0"));
        const InstalledAppIdentifiers installed = installedAppIdentifiers(env);
        // Names come from the bundle folder, so Tool is present even when the property list cannot
        // be read.
        QCOMPARE(installed.names, QStringList{QStringLiteral("Tool")});
        // Unreadable rows must contribute no identifier rather than an empty one.
        QCOMPARE(installed.bundleIDs.contains(QStringLiteral("com.example.Tool")), !identifier.isEmpty());
    }

    // Unlike inspectApp, installedAppIdentifiers keeps system apps and this application, and it
    // looks one subfolder deep. Names drop only the .app suffix, so Zoom.us.app yields Zoom.us.
    void installedIdentifiersFilterNothing()
    {
        FixtureHome fx;
        fx.makeApp(applications(fx), QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"));
        fx.makeApp(applications(fx), QStringLiteral("Tidwick"), ownBundleIdentifier);
        fx.makeApp(applications(fx) + QStringLiteral("/Utilities"), QStringLiteral("Zoom.us"),
                   QStringLiteral("us.zoom.xos"));
        const InstalledAppIdentifiers installed = installedAppIdentifiers(fx.environment());
        QCOMPARE(installed.bundleIDs, (QSet<QString>{QStringLiteral("com.apple.Safari"), ownBundleIdentifier,
                                                     QStringLiteral("us.zoom.xos")}));
        QStringList names = installed.names;
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Safari"), QStringLiteral("Tidwick"), QStringLiteral("Zoom.us")}));
    }

    void identifierPartsInOrder()
    {
        FixtureHome fx;
        const QString id = QStringLiteral("com.example.Editor");
        // The list doubles as the expected result, so its order is the order appParts must report.
        const QStringList everything{
            "Preferences/com.example.Editor.plist", "Application Support/com.example.Editor",
            "Caches/com.example.Editor", "Saved Application State/com.example.Editor.savedState",
            "HTTPStorages/com.example.Editor", "HTTPStorages/com.example.Editor.binarycookies",
            "WebKit/com.example.Editor", "Cookies/com.example.Editor.binarycookies",
            "Containers/com.example.Editor", "Application Scripts/com.example.Editor",
            "Caches/com.example.Editor.ShipIt", "LaunchAgents/com.example.Editor.plist"};
        for (const QString &relative : everything)
            fx.writeFile(fx.homePath(QStringLiteral("Library/") + relative), 100);
        const Environment env = fx.environment();

        // With the last argument true, Containers and Application Scripts are included; the false
        // call below must drop exactly those two and keep everything else in order.
        const auto withAccess = appParts(env, id, QStringLiteral("Ed"), true);
        QCOMPARE(relativePaths(fx, withAccess), everything);
        // HTTPStorages and WebKit both map to Web Data, and both .binarycookies files map to
        // Cookies. Caches/…ShipIt stays under Caches despite its suffix.
        QCOMPARE(kinds(withAccess),
                 (QStringList{"Preferences", "Application Support", "Caches", "Saved State", "Web Data", "Cookies",
                              "Web Data", "Cookies", "Containers", "Application Scripts", "Caches",
                              "Launch Agents"}));

        QStringList withoutProtected = everything;
        withoutProtected.removeAll(QStringLiteral("Containers/com.example.Editor"));
        withoutProtected.removeAll(QStringLiteral("Application Scripts/com.example.Editor"));
        QCOMPARE(relativePaths(fx, appParts(env, id, QStringLiteral("Ed"), false)), withoutProtected);
    }

    // A file belongs when it is named the identifier plus .plist, or the identifier, a dot and
    // more before .plist. The match is case-sensitive, a trailing .bak fails it, and identifiers
    // of one or two dot-separated pieces match nothing, not even their exact name.
    void launchAgentRule_data()
    {
        QTest::addColumn<QString>("bundleID");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("belongs");
        const QString tool = QStringLiteral("com.example.Tool");
        QTest::newRow("identifier") << tool << "com.example.Tool.plist" << true;
        QTest::newRow("identifier and a suffix") << tool << "com.example.Tool.helper.plist" << true;
        QTest::newRow("another app sharing the start") << tool << "com.example.ToolPro.plist" << false;
        QTest::newRow("another app's suffix") << tool << "com.example.Tools.updater.plist" << false;
        QTest::newRow("not a property list") << tool << "com.example.Tool.plist.bak" << false;
        QTest::newRow("letter case differs") << tool << "com.example.tool.plist" << false;
        QTest::newRow("unrelated") << tool << "org.other.agent.plist" << false;
        QTest::newRow("one-piece identifier, another vendor's agent")
            << "com" << "com.other.updater.plist" << false;
        QTest::newRow("one-piece identifier, its own name") << "com" << "com.plist" << false;
        QTest::newRow("two-piece identifier") << "com.example" << "com.example.helper.plist" << false;
    }
    void launchAgentRule()
    {
        QFETCH(QString, bundleID);
        QFETCH(QString, fileName);
        QFETCH(bool, belongs);
        // The rule is checked directly and then through appParts, which must contain the agent
        // under launchAgentsKind exactly when the rule says it belongs.
        QCOMPARE(isLaunchAgentOf(fileName, bundleID), belongs);

        FixtureHome fx;
        const QString agent = fx.writeFile(fx.homePath(QStringLiteral("Library/LaunchAgents/") + fileName), 100);
        const auto parts = appParts(fx.environment(), bundleID, QStringLiteral("To"), false);
        QCOMPARE(parts.contains(AppPartCandidate{launchAgentsKind, agent}), belongs);
    }

    // Look-alike applications installed side by side: a place that another
    // one claims more specifically is that one's, never this one's part.
    void mostSpecificOwnerWins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        // The others are installed beside the app under test, and their claims are what can take
        // parts away from it.
        QTest::addColumn<QStringList>("others");  // "name|identifier", installed in ~/Applications
        QTest::addColumn<QStringList>("expected");
        const QString browserAgent = QStringLiteral("LaunchAgents/com.example.Browser.update.plist");
        const QString betaAgent = QStringLiteral("LaunchAgents/com.example.Browser.beta.update.plist");
        const QString editorAgent = QStringLiteral("LaunchAgents/com.vendor.Editor.plist");
        const QString ceAgent = QStringLiteral("LaunchAgents/com.vendor.Editor.CE.plist");
        const QString editorFolder = QStringLiteral("Application Support/Vendor/Editor2024.1");
        const QString ceFolder = QStringLiteral("Application Support/Vendor/EditorCE2024.1");
        const QString browser = QStringLiteral("Example Browser|com.example.Browser");
        const QString beta = QStringLiteral("Example Browser Beta|com.example.Browser.beta");
        // The browser's identifier prefixes both agents, but the installed beta's identifier
        // matches the beta agent more closely, so the browser keeps only its own.
        QTest::newRow("the browser leaves the installed beta's agent")
            << "Example Browser" << "com.example.Browser" << QStringList{beta} << QStringList{browserAgent};
        QTest::newRow("the beta keeps its own")
            << "Example Browser Beta" << "com.example.Browser.beta" << QStringList{browser} << QStringList{betaAgent};
        QTest::newRow("no beta installed: the browser claims both")
            << "Example Browser" << "com.example.Browser" << QStringList{} << QStringList{browserAgent, betaAgent};
        // The CE identifier claims its longer agent name, and the CE name claims the EditorCE
        // folder under the shared vendor folder, so the editor keeps one of each.
        QTest::newRow("the editor leaves Editor CE's agent and vendor folder")
            << "Editor" << "com.vendor.Editor" << QStringList{"Editor CE|com.vendor.Editor.CE"}
            << QStringList{editorAgent, editorFolder};
        // Same display name, but an identifier from another vendor: neither the CE agent nor the
        // CE folder goes to it, so the editor keeps all four.
        QTest::newRow("another vendor's Editor CE claims neither")
            << "Editor" << "com.vendor.Editor" << QStringList{"Editor CE|org.other.EditorCE"}
            << QStringList{editorAgent, ceAgent, editorFolder, ceFolder};
        // An identical identifier is no more specific, so a duplicate install takes nothing away.
        QTest::newRow("a second copy of the editor takes nothing away")
            << "Editor" << "com.vendor.Editor" << QStringList{"Editor|com.vendor.Editor"}
            << QStringList{editorAgent, ceAgent, editorFolder, ceFolder};
        // The Beta folder is named exactly by the other installed application, which outranks the
        // prefix match this app's name would make; only the folder named after this app remains.
        QTest::newRow("a folder another application names exactly beats a name prefix")
            << "Chrome" << "com.google.Chrome" << QStringList{"Google Chrome Beta|com.google.Chrome.beta"}
            << QStringList{"Application Support/Google/Chrome"};
    }
    void mostSpecificOwnerWins()
    {
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        QFETCH(QStringList, others);
        QFETCH(QStringList, expected);
        FixtureHome fx;
        for (const char *relative :
             {"LaunchAgents/com.example.Browser.update.plist", "LaunchAgents/com.example.Browser.beta.update.plist",
              "LaunchAgents/com.vendor.Editor.plist", "LaunchAgents/com.vendor.Editor.CE.plist",
              "Application Support/Vendor/Editor2024.1/options.xml", "Application Support/Vendor/EditorCE2024.1/options.xml",
              "Application Support/Google/Chrome/Default", "Application Support/Google/Chrome Beta/Default"})
            fx.writeFile(fx.homePath(QStringLiteral("Library/") + QLatin1String(relative)), 100);
        const QString app = fx.makeApp(applications(fx), name, identifier);
        // Others go to ~/Applications while the app under test sits in the shared folder, so
        // listAppBundles returns all of them.
        for (const QString &other : others)
            fx.makeApp(fx.homePath(QStringLiteral("Applications")), other.section(QLatin1Char('|'), 0, 0),
                       other.section(QLatin1Char('|'), 1));
        const Environment env = fx.environment();

        // installedClaims turns the full listing, this app included, into the claims that
        // inspectApp weighs against its own matches.
        const auto inspected = inspectApp(env, app, true, installedClaims(listAppBundles(env)));
        QVERIFY(inspected);
        QStringList parts;
        // Skips the bundle part and makes each path relative to Library, one past the prefix
        // length for the slash.
        for (const AppPart &part : inspected->parts.mid(1))
            parts.append(part.url.mid(fx.homePath(QStringLiteral("Library")).size() + 1));
        parts.sort();  // launch agents come in the file system's order
        expected.sort();
        QCOMPARE(parts, expected);
    }

    // Besides folders matching the display name under Application Support, Caches and Logs, a
    // folder known for this identifier but named differently is reported, first in this case. Each
    // kind follows its parent folder.
    void knownFoldersAndNameParts()
    {
        FixtureHome fx;
        for (const char *relative : {"Application Support/Code/User/settings.json",
                                     "Application Support/Visual Studio Code/x",
                                     "Caches/Visual Studio Code/x", "Logs/Visual Studio Code/x"})
            fx.writeFile(fx.homePath(QStringLiteral("Library/") + QLatin1String(relative)), 100);
        const auto parts = appParts(fx.environment(), QStringLiteral("com.microsoft.VSCode"),
                                    QStringLiteral("Visual Studio Code"), false);
        QCOMPARE(relativePaths(fx, parts),
                 (QStringList{"Application Support/Code", "Application Support/Visual Studio Code",
                              "Caches/Visual Studio Code", "Logs/Visual Studio Code"}));
        QCOMPARE(kinds(parts), (QStringList{"Application Support", "Application Support", "Caches", "Logs"}));
    }

    void samePathKeepsTheFirstLabel()
    {
        // An application named after its own identifier: the name-based
        // folder is the identifier-based one.
        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/com.example.Tool/c")), 100);
        fx.writeFile(fx.homePath(QStringLiteral("Library/Logs/com.example.Tool/l")), 100);
        const auto parts = appParts(fx.environment(), QStringLiteral("com.example.Tool"),
                                    QStringLiteral("com.example.Tool"), false);
        // Each path appears once, labeled as its first match; the name-based search adds no
        // duplicate.
        QCOMPARE(relativePaths(fx, parts), (QStringList{"Caches/com.example.Tool", "Logs/com.example.Tool"}));
        QCOMPARE(kinds(parts), (QStringList{"Caches", "Logs"}));
    }

    // For a three-piece identifier, the middle piece names a vendor folder. The name is squashed
    // by removing spaces, and a folder under that vendor matches when it starts with the squashed
    // name, ignoring case. The lower-case Logs row relies on that. The last three rows expect
    // nothing.
    void vendorSearch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA" << "com.jetbrains.intellij"
                                       << QStringList{"Application Support/JetBrains/IntelliJIdea2024.1",
                                                      "Caches/JetBrains/IntelliJIdea2024.1",
                                                      "Logs/jetbrains/intellijidea-ce"};
        QTest::newRow("squashed name of 3") << "Ide" << "com.jetbrains.ide" << QStringList{};
        QTest::newRow("identifier of 2 pieces") << "IntelliJ IDEA" << "jetbrains.intellij" << QStringList{};
        QTest::newRow("no identifier") << "IntelliJ IDEA" << QString() << QStringList{};
    }
    void vendorSearch()
    {
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        QFETCH(QStringList, expected);
        FixtureHome fx;
        // The second and last entries are decoys: another product under the same vendor, and the
        // matching name under another vendor folder.
        for (const char *relative : {"Application Support/JetBrains/IntelliJIdea2024.1/options.xml",
                                     "Application Support/JetBrains/PyCharm2024.1/options.xml",
                                     "Caches/JetBrains/IntelliJIdea2024.1/index",
                                     "Logs/jetbrains/intellijidea-ce/idea.log",
                                     "Application Support/Other/IntelliJIdea/x"})
            fx.writeFile(fx.homePath(QStringLiteral("Library/") + QLatin1String(relative)), 100);
        // An empty column value is passed as no identifier at all.
        const std::optional<QString> id = identifier.isEmpty() ? std::nullopt : std::optional(identifier);
        const auto parts = appParts(fx.environment(), id, name, false);
        QCOMPARE(relativePaths(fx, parts), expected);
    }

    // A two-letter name gives no name-based parts, while a three-letter one finds its Caches
    // folder; the Go folder does not match Gox, since name matching here is not by prefix.
    void shortNamesGiveNoNameParts()
    {
        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("Library/Application Support/Go/x")), 100);
        fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/Gox/x")), 100);
        QVERIFY(appParts(fx.environment(), std::nullopt, QStringLiteral("Go"), true).isEmpty());
        QCOMPARE(appParts(fx.environment(), std::nullopt, QStringLiteral("Gox"), true).size(), 1);
    }

    // Identifiers with .. or a slash must yield no parts at all: not the existing Caches content,
    // and nothing in Documents.
    void identifierCannotLeaveTheLibrary_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("parent") << "..";
        QTest::newRow("climbs out") << "../../Documents";
        QTest::newRow("slash inside") << "com.example/../../Documents";
    }
    void identifierCannotLeaveTheLibrary()
    {
        QFETCH(QString, identifier);
        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("Documents/thesis.txt")), 100);
        fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/keep")), 100);
        const auto parts = appParts(fx.environment(), identifier, QStringLiteral("x"), true);
        // On failure the message lists what was found; paths outside Library stay absolute through
        // relativePaths.
        QVERIFY2(parts.isEmpty(), qPrintable(relativePaths(fx, parts).join(QLatin1Char(','))));
    }

    void partsAreMeasuredAndLinksStayLinks()
    {
        FixtureHome fx;
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
        const QString big = fx.writeFile(fx.homePath(QStringLiteral("Documents/big.bin")), 3'000'000);
        const QString cacheFile = fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/com.example.Editor/a")), 70'000);
        // The Application Support entry is a symlink into Documents, which holds a 3,000,000-byte
        // file.
        const QString link = fx.makeSymlink(fx.homePath(QStringLiteral("Library/Application Support/com.example.Editor")),
                                            fx.homePath(QStringLiteral("Documents")));
        const auto inspected = inspectApp(fx.environment(), app, true);
        QVERIFY(inspected);
        QCOMPARE(inspected->name, QStringLiteral("Editor"));
        // The bundle, the Application Support link, then the Caches folder.
        QCOMPARE(inspected->parts.size(), 3);
        // The link is reported as itself and sized as a link; the final check confirms the large
        // target file was not counted.
        QCOMPARE(inspected->parts.at(1),
                 (AppPart{QStringLiteral("Application Support"), link, FixtureHome::allocated(link), false,
                          identityAt(link)}));
        const QString caches = fx.homePath(QStringLiteral("Library/Caches/com.example.Editor"));
        QCOMPARE(inspected->parts.at(2),
                 (AppPart{QStringLiteral("Caches"), caches, FixtureHome::allocated(cacheFile), false, identityAt(caches)}));
        QVERIFY(inspected->parts.at(1).bytes < FixtureHome::allocated(big));
    }

    void unreadableFolderIsMarked()
    {
        // The reading runs as another user over a fixture that user owns.
        FixtureHome fx;
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/com.example.Editor")));
        fx.writeFile(fx.homePath(QStringLiteral("Library/Application Support/com.example.Editor/db")), 100);
        const Environment env = fx.environment();
        // Root could read the mode-0 folder anyway, so under root the fixture is handed to a fixed
        // unprivileged uid and read as that uid; otherwise the current user is kept.
        const bool root = ::geteuid() == 0;
        const uid_t user = root ? 65534 : ::geteuid();
        if (root) {
            // Hidden entries are included so nothing in the fixture stays owned by root.
            QDirIterator it(fx.root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QVERIFY(::chown(QFile::encodeName(fx.root()).constData(), user, user) == 0);
            while (it.hasNext())
                QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), user, user) == 0);
        }
        // Mode 0 makes the cache folder unreadable even to its owner.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0) == 0);
        // Restores the mode however the test ends, so the folder can be traversed and removed
        // afterward.
        const auto readable = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0700); });

        std::optional<InstalledApp> inspected;
        {
            // The effective user changes only inside this block; the assertions after it run as
            // the original user. isSet is expected to hold even when nullopt asks for no change.
            const EffectiveUser as(root ? std::optional<uid_t>(user) : std::nullopt);
            QVERIFY(as.isSet());
            inspected = inspectApp(env, app, true);
        }
        QVERIFY(inspected);
        QCOMPARE(inspected->parts.size(), 3);
        QVERIFY(!inspected->parts.at(0).isUnreadable);
        QVERIFY(!inspected->parts.at(1).isUnreadable);
        // Only the mode-0 folder is flagged, and it still reports its own path; the bundle and the
        // readable support folder are not flagged.
        QVERIFY(inspected->parts.at(2).isUnreadable);
        QCOMPARE(inspected->parts.at(2).url, folder);
    }

    // The result is the later of the library timestamps and the time recorded for the bundle.
    // Cache times never count. A time later than the present comes back as the present, which the
    // fourth row expects to be day(6, 15).
    void lastUsed_data()
    {
        QTest::addColumn<QDateTime>("preferences");   // invalid: no such part
        QTest::addColumn<QDateTime>("cache");         // never counts
        QTest::addColumn<QDateTime>("recorded");      // what the system recorded for the bundle
        QTest::addColumn<QDateTime>("expected");      // invalid: none
        QTest::newRow("library part") << day(5, 1) << day(6, 1) << QDateTime() << day(5, 1);
        QTest::newRow("recorded is later") << day(5, 1) << QDateTime() << day(5, 20) << day(5, 20);
        QTest::newRow("library is later") << day(5, 25) << QDateTime() << day(5, 20) << day(5, 25);
        QTest::newRow("future becomes now") << day(9, 1) << QDateTime() << QDateTime() << day(6, 15);
        QTest::newRow("only caches") << QDateTime() << day(6, 1) << QDateTime() << QDateTime();
    }
    void lastUsed()
    {
        QFETCH(QDateTime, preferences);
        QFETCH(QDateTime, cache);
        QFETCH(QDateTime, recorded);
        QFETCH(QDateTime, expected);
        FixtureHome fx;
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
        if (preferences.isValid())
            fx.writeFile(fx.homePath(QStringLiteral("Library/Preferences/com.example.Editor.plist")), 100, preferences);
        if (cache.isValid())
            fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/com.example.Editor/c")), 100, cache);
        Environment env = fx.environment();
        // A fake metadata source replaces the one from the environment, so each row sees only its
        // own recorded time.
        auto metadata = std::make_shared<FakeFileMetadata>();
        if (recorded.isValid())
            metadata->setLastUsed(app, recorded);
        env.fileMetadata = metadata;

        const auto inspected = inspectApp(env, app, true);
        QVERIFY(inspected);
        // value_or maps no result to an invalid QDateTime, the column's convention for none.
        QCOMPARE(inspected->lastUsed.value_or(QDateTime()), expected);
    }

    // A stop is requested before the call, so inspectApp must return nothing at all rather than a
    // partial result with only the bundle.
    void cancelledAfterTheBundleGivesNothing()
    {
        FixtureHome fx;
        const QString app = fx.makeApp(applications(fx), QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
        std::stop_source source;
        source.request_stop();
        QVERIFY(!inspectApp(fx.environment(), app, true, source.get_token()));
    }
};

// Builds main without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestInstalledApps)
#include "tst_installedapps.moc"
