/*
 * Tests the simulator scanner, from parsing one simctl runtime entry up to whole scans of a
 * fixture home. The scans run against a fake xcrun that logs its arguments and prints a prepared
 * listing. parseSimRuntime and isRuntimeIdentifier decide which entries are kept, and
 * parseSimRuntimeList applies them to a whole listing. simRuntimeItems then turns runtimes into
 * delete commands, ranking versions with compareVersionsNumerically. scanSimulators ties these
 * together with device support folders and the CoreSimulator caches, and runs xcrun only when
 * Xcode is present.
 */
#include "platform/RemovalTarget.h"
#include "scan/Simulators.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::itemIds;

namespace {

// Platform identifier of the iOS simulator; the complete row shows it maps to the display name
// iOS.
const QString iosPlatform = QStringLiteral("com.apple.platform.iphonesimulator");

// Builds one listing entry that is always marked deletable and Ready. The three-string arg call
// fills %1 to %3 and leaves %4 for the separate integer arg, because the multi-argument overload
// takes only strings.
QByteArray runtimeJson(const QString &identifier, const QString &platform, const QString &version,
                       qint64 bytes)
{
    return QStringLiteral(R"({"identifier": "%1", "platformIdentifier": "%2", "version": "%3",)"
                          R"( "sizeBytes": %4, "deletable": true, "state": "Ready"})")
        .arg(identifier, platform, version)
        .arg(bytes)
        .toUtf8();
}

// A fake xcrun that records its arguments and prints the listing given.
QString makeXcrun(FixtureHome &fx, const QByteArray &listing, int status = 0)
{
    // The tool lives at root/usr/bin/xcrun, so dirname $0 is root/usr/bin and ../.. is the fixture
    // root. Each run appends its arguments as one line to root/xcrun.log, prints root/listing.json
    // and exits with status. A listing scan, for example, logs the line "simctl runtime list -j".
    fx.writeText(fx.rootPath(QStringLiteral("listing.json")), listing);
    return fx.makeTool(fx.rootPath(QStringLiteral("usr/bin/xcrun")),
                       QByteArray("printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/../../xcrun.log\"\n"
                                  "cat \"$(dirname \"$0\")/../../listing.json\"\nexit ")
                           + QByteArray::number(status));
}

// Returns the empty string when the log file does not exist, which is how tests tell that the tool
// never ran.
QString xcrunLog(const FixtureHome &fx)
{
    QFile log(fx.rootPath(QStringLiteral("xcrun.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

class TestSimulators : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a runtime object, whether parseSimRuntime yields a runtime, and the platform,
    // version and size expected when it does. deletable rejects only when it is the boolean false.
    // A missing or non-string platform becomes Simulator, and a missing or non-string version
    // becomes empty. Sizes must be positive JSON numbers no larger than 2^53, and fractional ones
    // truncate, so 1.9 gives 1.
    void parseRuntime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("complete") << runtimeJson("A1-B2", iosPlatform, "17.4", 7'000'000'000) << true
                                  << "iOS" << "17.4" << qint64(7'000'000'000);
        QTest::newRow("deletable absent")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 5, "version": "1"})") << true
            << "Simulator" << "1" << qint64(5);
        QTest::newRow("deletable false")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 5, "deletable": false})") << false
            << QString() << QString() << qint64(0);
        QTest::newRow("deletable not a boolean")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 5, "deletable": "no"})") << true
            << "Simulator" << "" << qint64(5);
        QTest::newRow("size zero") << QByteArray(R"({"identifier": "X", "sizeBytes": 0})") << false
                                   << QString() << QString() << qint64(0);
        QTest::newRow("size as a string")
            << QByteArray(R"({"identifier": "X", "sizeBytes": "5000"})") << false << QString()
            << QString() << qint64(0);
        QTest::newRow("fractional size truncates")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 1.9})") << true << "Simulator" << ""
            << qint64(1);
        QTest::newRow("huge size") << QByteArray(R"({"identifier": "X", "sizeBytes": 1e300})") << false
                                   << QString() << QString() << qint64(0);
        QTest::newRow("largest signed size")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 9223372036854775807})") << false
            << QString() << QString() << qint64(0);
        // 9007199254740993 is one above 2^53 and is rejected, while 2^53 itself in the next row is
        // accepted, so the bound is inclusive.
        QTest::newRow("just over 2^53")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 9007199254740993})") << false
            << QString() << QString() << qint64(0);
        QTest::newRow("2^53") << QByteArray(R"({"identifier": "X", "sizeBytes": 9007199254740992})")
                              << true << "Simulator" << "" << qint64(9007199254740992);
        QTest::newRow("negative size") << QByteArray(R"({"identifier": "X", "sizeBytes": -5})") << false
                                       << QString() << QString() << qint64(0);
        QTest::newRow("no identifier") << QByteArray(R"({"sizeBytes": 5})") << false << QString()
                                       << QString() << qint64(0);
        QTest::newRow("identifier not a string")
            << QByteArray(R"({"identifier": 7, "sizeBytes": 5})") << false << QString() << QString()
            << qint64(0);
        // Wrong types in these two fields do not reject the entry; they fall back to Simulator and
        // empty.
        QTest::newRow("platform not a string")
            << QByteArray(R"({"identifier": "X", "sizeBytes": 5, "platformIdentifier": 1, "version": 17})")
            << true << "Simulator" << "" << qint64(5);
        // Each simulator platform identifier maps to its OS name, as in the iOS rows.
        QTest::newRow("vision") << runtimeJson("V", "com.apple.platform.xrsimulator", "2.0", 9) << true
                                << "visionOS" << "2.0" << qint64(9);
        QTest::newRow("watch") << runtimeJson("W", "com.apple.platform.watchsimulator", "10.0", 9)
                               << true << "watchOS" << "10.0" << qint64(9);
        QTest::newRow("tv") << runtimeJson("T", "com.apple.platform.appletvsimulator", "17.0", 9)
                            << true << "tvOS" << "17.0" << qint64(9);
    }

    // Returns early when no runtime is expected, since the other columns are then unused.
    void parseRuntime()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parsed);
        QFETCH(QString, platform);
        QFETCH(QString, version);
        QFETCH(qint64, bytes);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // Every row is an object, so a broken row fails here instead of showing up as a wrong
        // has_value.
        QVERIFY(document.isObject());
        const auto runtime = parseSimRuntime(document.object());
        QCOMPARE(runtime.has_value(), parsed);
        if (!runtime)
            return;
        QCOMPARE(runtime->platform, platform);
        QCOMPARE(runtime->version, version);
        QCOMPARE(runtime->bytes, bytes);
    }

    // Identifiers become the last argument of simctl runtime delete. The rows accept ASCII
    // letters, digits, hyphens and underscores in dot-separated pieces. They refuse a leading
    // hyphen, dot or underscore, empty pieces, whitespace, shell characters, slashes, non-ASCII
    // letters and a 300-character name.
    void runtimeIdentifiers_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("uuid") << "0F4D2B1C-7E3A-4C5B-9D8E-1A2B3C4D5E6F" << true;
        QTest::newRow("reverse dns") << "com.apple.CoreSimulator.SimRuntime.iOS-17-4" << true;
        QTest::newRow("underscore") << "runtime_1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("option") << "-h" << false;
        QTest::newRow("long option") << "--all" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("shell") << "x;rm -rf ~" << false;
        QTest::newRow("substitution") << "$(id)" << false;
        QTest::newRow("path") << "../x" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("hidden name") << ".x" << false;
        QTest::newRow("empty piece") << "a..b" << false;
        QTest::newRow("trailing dot") << "a." << false;
        QTest::newRow("leading underscore") << "_x" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("non-ascii letter") << "r\u00e9sum\u00e9" << false;
        QTest::newRow("too long") << QString(300, QLatin1Char('a')) << false;
    }

    void runtimeIdentifiers()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, accepted);
        QCOMPARE(isRuntimeIdentifier(identifier), accepted);
        // The same identifier inside a minimal valid entry must pass or fail parseSimRuntime
        // alike, so the parser applies the same rule.
        const QJsonObject object{{QStringLiteral("identifier"), identifier},
                                 {QStringLiteral("sizeBytes"), 5}};
        QCOMPARE(parseSimRuntime(object).has_value(), accepted);
    }

    // One bad entry empties the whole result: in the "one value not an object" row, the valid
    // runtime under a is dropped because b holds 3. A top-level array, truncated text and a
    // listing whose only runtime is not deletable also give nothing.
    void malformedListingGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::newRow("not json") << QByteArray("xcrun: error: unable to find utility \"simctl\"");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[") + runtimeJson("A", iosPlatform, "17.0", 5) + "]";
        QTest::newRow("one value not an object")
            << QByteArray(R"({"a": )") + runtimeJson("A", iosPlatform, "17.0", 5) + R"(, "b": 3})";
        QTest::newRow("truncated") << QByteArray(R"({"a": )") + runtimeJson("A", iosPlatform, "17.0", 5);
        QTest::newRow("nothing deletable")
            << QByteArray(R"({"a": {"identifier": "A", "sizeBytes": 5, "deletable": false}})");
    }

    void malformedListingGivesNothing()
    {
        QFETCH(QByteArray, listing);
        QVERIFY(parseSimRuntimeList(listing).isEmpty());
    }

    // Versions compare piece by piece, with digit runs taken as numbers. Leading zeros do not
    // count, so 17.09 equals 17.9. A 30-digit run, longer than any integer type holds, still ranks
    // above 99. An extra piece makes a version greater, the empty string is below any other, and
    // letters order too. Results are exactly -1, 0 or 1.
    void numericVersionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("17.10 above 17.9") << "17.10" << "17.9" << 1;
        QTest::newRow("17.9 below 17.10") << "17.9" << "17.10" << -1;
        QTest::newRow("equal") << "17.4" << "17.4" << 0;
        QTest::newRow("longer is greater") << "17.4.1" << "17.4" << 1;
        QTest::newRow("leading zeros") << "17.09" << "17.9" << 0;
        QTest::newRow("long digit runs") << "123456789012345678901234567890" << "99" << 1;
        QTest::newRow("empty below any") << "" << "1" << -1;
        QTest::newRow("letters") << "2.0b" << "2.0a" << 1;
    }

    void numericVersionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareVersionsNumerically(a, b), order);
    }

    // Items keep the input order, one per runtime. Within a platform, every runtime at the highest
    // version is marked review with "Newest <platform>", so both 17.10 entries tie. Others are
    // safe with "Older version". odd-b's empty version ranks below 1.0, and its name keeps the
    // empty slot as a double space.
    void newestRuntimePerPlatform()
    {
        const QList<SimRuntime> runtimes{
            {QStringLiteral("ios-a"), QStringLiteral("iOS"), QStringLiteral("17.9"), 300},
            {QStringLiteral("ios-b"), QStringLiteral("iOS"), QStringLiteral("17.10"), 200},
            {QStringLiteral("ios-c"), QStringLiteral("iOS"), QStringLiteral("17.10"), 100},
            {QStringLiteral("watch"), QStringLiteral("watchOS"), QStringLiteral("9.0"), 50},
            {QStringLiteral("odd-a"), QStringLiteral("Simulator"), QStringLiteral("1.0"), 40},
            {QStringLiteral("odd-b"), QStringLiteral("Simulator"), QString(), 30},
        };
        const QString xcrun = QStringLiteral("/usr/bin/xcrun");
        const QList<CleanupItem> items = simRuntimeItems(runtimes, xcrun);
        QCOMPARE(items.size(), runtimes.size());
        struct Expected { const char *name; Safety safety; const char *lastUsed; };
        const Expected expected[] = {
            {"iOS 17.9 runtime", Safety::safe, "Older version"},
            {"iOS 17.10 runtime", Safety::review, "Newest iOS"},
            {"iOS 17.10 runtime", Safety::review, "Newest iOS"},
            {"watchOS 9.0 runtime", Safety::review, "Newest watchOS"},
            {"Simulator 1.0 runtime", Safety::review, "Newest Simulator"},
            {"Simulator  runtime", Safety::safe, "Older version"},
        };
        for (int i = 0; i < items.size(); ++i) {
            const CleanupItem &item = items.at(i);
            QCOMPARE(item.id, simRuntimeIdPrefix + runtimes.at(i).id);
            QCOMPARE(item.name, QLatin1String(expected[i].name));
            QCOMPARE(item.safety, expected[i].safety);
            QCOMPARE(item.lastUsed, QLatin1String(expected[i].lastUsed));
            QCOMPARE(item.bytes, runtimes.at(i).bytes);
            QCOMPARE(item.location, QStringLiteral("Simulator runtime \u00b7 removed with simctl"));
            QVERIFY(!item.revealURL);
            // Deletion runs the given xcrun as simctl runtime delete <id> rather than moving
            // files, and no folder is offered to reveal.
            QCOMPARE(item.action, CleanupAction::command(xcrun, {QStringLiteral("simctl"),
                                                                 QStringLiteral("runtime"),
                                                                 QStringLiteral("delete"),
                                                                 runtimes.at(i).id}));
        }
    }

    void oneItemPerIdentifier()
    {
        // Listed twice (under two keys), a runtime is still one thing to delete.
        const QList<SimRuntime> runtimes = parseSimRuntimeList(
            QByteArray(R"({"a": )") + runtimeJson("SAME", iosPlatform, "17.0", 5'000) + R"(, "b": )"
            + runtimeJson("SAME", iosPlatform, "18.0", 9'000) + R"(, "c": )"
            + runtimeJson("OTHER", iosPlatform, "16.0", 7'000) + "}");
        // All three entries survive parsing, so dropping the repeat is left to simRuntimeItems.
        // QJsonObject iterates keys in sorted order, so the keys a, b and c fix which SAME entry
        // comes first.
        QCOMPARE(runtimes.size(), 3);
        const QList<CleanupItem> items = simRuntimeItems(runtimes, QStringLiteral("/usr/bin/xcrun"));
        QCOMPARE(itemIds(items), (QStringList{simRuntimeIdPrefix + QStringLiteral("SAME"),
                                              simRuntimeIdPrefix + QStringLiteral("OTHER")}));
        // The first SAME entry wins, keeping 17.0 and 5,000 bytes; the 18.0 one under b is gone.
        QCOMPARE(items.at(0).bytes, qint64(5'000));
        QCOMPARE(items.at(0).name, QStringLiteral("iOS 17.0 runtime"));
        // The listing dropped counts for nothing, so 17.0 is the newest left.
        QCOMPARE(items.at(0).safety, Safety::review);
    }

    // Device support is scanned either way, but xcrun runs only once an app with the Xcode bundle
    // identifier exists. The app's name, Xcode-beta here, does not matter.
    void scanRunsTheToolOnlyWithXcode()
    {
        FixtureHome fx;
        makeXcrun(fx, QByteArray(R"({"k": )") + runtimeJson("ios-old", iosPlatform, "17.9", 5'000'000'000)
                          + R"(, "l": )" + runtimeJson("ios-new", iosPlatform, "17.10", 6'000'000'000) + "}");
        const QString support = fx.writeFile(
            fx.homePath(QStringLiteral("Library/Developer/Xcode/iOS DeviceSupport/17.4 (21E219)/Symbols/dyld")),
            700'000, fx.now().addDays(-3));

        QCOMPARE(itemIds(scanSimulators(fx.environment())),
                 QStringList{QStringLiteral("ds:") + fx.homePath(QStringLiteral(
                                                         "Library/Developer/Xcode/iOS DeviceSupport/17.4 (21E219)"))});
        QCOMPARE(xcrunLog(fx), QString());

        fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Xcode-beta"),
                   QStringLiteral("com.apple.dt.Xcode"));
        const QList<CleanupItem> items = scanSimulators(fx.environment());
        QCOMPARE(xcrunLog(fx), QStringLiteral("simctl runtime list -j\n"));
        // ios-new comes first although its key l sorts after k, so scanSimulators orders runtimes
        // itself rather than keeping listing order. Device support items follow the runtimes.
        QCOMPARE(itemIds(items), (QStringList{simRuntimeIdPrefix + QStringLiteral("ios-new"),
                                          simRuntimeIdPrefix + QStringLiteral("ios-old"),
                                          QStringLiteral("ds:") + fx.homePath(QStringLiteral(
                                              "Library/Developer/Xcode/iOS DeviceSupport/17.4 (21E219)"))}));
        // The delete command uses the environment's xcrun path, which is the fake tool here.
        QCOMPARE(items.at(0).action.executable, fx.environment().xcrunPath);
        const CleanupItem &device = items.at(2);
        // The name joins the platform from the parent folder with the version folder's name. Size
        // comes from the one file inside and last use from its time three days back. The location
        // writes the home as ~.
        QCOMPARE(device.name, QStringLiteral("iOS 17.4 (21E219) device support"));
        QCOMPARE(device.bytes, FixtureHome::allocated(support));
        QCOMPARE(device.safety, Safety::regenerates);
        QCOMPARE(device.lastUsed, QStringLiteral("Used 3 days ago"));
        QCOMPARE(device.location,
                 QStringLiteral("~/Library/Developer/Xcode/iOS DeviceSupport/17.4 (21E219)"));
    }

    // A listing is discarded when xcrun exits nonzero, even if its text is valid JSON, or when its
    // text or its only entry fails to parse.
    void failedToolGivesNoRuntimes_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("status");
        QTest::newRow("nonzero status")
            << QByteArray(R"({"k": )") + runtimeJson("A", iosPlatform, "1", 5) + "}" << 1;
        QTest::newRow("not json") << QByteArray("error: simctl not found") << 0;
        QTest::newRow("sizes as strings")
            << QByteArray(R"({"k": {"identifier": "A", "sizeBytes": "5000000"}})") << 0;
        QTest::newRow("missing keys") << QByteArray(R"({"k": {"version": "17.0"}})") << 0;
        QTest::newRow("non-object top level") << QByteArray(R"("runtimes")") << 0;
    }

    void failedToolGivesNoRuntimes()
    {
        QFETCH(QByteArray, listing);
        QFETCH(int, status);
        FixtureHome fx;
        // A bare Applications/Xcode.app folder is enough for the scanner to run the tool, as the
        // log check confirms.
        fx.makeFolder(fx.rootPath(QStringLiteral("Applications/Xcode.app")));
        makeXcrun(fx, listing, status);
        QVERIFY(scanSimulators(fx.environment()).isEmpty());
        QCOMPARE(xcrunLog(fx), QStringLiteral("simctl runtime list -j\n"));
    }

    // Entries whose identifiers start with a hyphen, or hold spaces and a semicolon, are dropped
    // at parse time, so only GOOD-1 can become a delete command.
    void hostileIdentifierNeverReachesTheCommand()
    {
        FixtureHome fx;
        fx.makeFolder(fx.rootPath(QStringLiteral("Applications/Xcode.app")));
        makeXcrun(fx, QByteArray(R"({"a": )") + runtimeJson("--all", iosPlatform, "17.0", 9'000)
                          + R"(, "b": )" + runtimeJson("x; rm -rf ~", iosPlatform, "17.1", 8'000)
                          + R"(, "c": )" + runtimeJson("GOOD-1", iosPlatform, "16.0", 7'000) + "}");
        const QList<CleanupItem> items = scanSimulators(fx.environment());
        QCOMPARE(itemIds(items), QStringList{simRuntimeIdPrefix + QStringLiteral("GOOD-1")});
        // The survivor is then the newest of its platform.
        QCOMPARE(items.at(0).safety, Safety::review);
        // The identifier is passed as a separate final argument of the command.
        QCOMPARE(items.at(0).action.arguments.last(), QStringLiteral("GOOD-1"));
    }

    // Each of the five platform folders holds a version folder with a file, a hidden folder and an
    // empty folder. Only the version folder with content yields an item. Items come in the fixed
    // platform order iOS, watchOS, tvOS, visionOS, macOS.
    void deviceSupportPlatformsInOrder()
    {
        FixtureHome fx;
        const QStringList platforms{QStringLiteral("iOS"), QStringLiteral("watchOS"), QStringLiteral("tvOS"),
                                    QStringLiteral("visionOS"), QStringLiteral("macOS")};
        QStringList expected;
        for (const QString &platform : platforms) {
            const QString folder = fx.homePath(QStringLiteral("Library/Developer/Xcode/") + platform
                                               + QStringLiteral(" DeviceSupport/1.0"));
            fx.writeFile(folder + QStringLiteral("/f"), 50'000);
            fx.writeFile(fx.homePath(QStringLiteral("Library/Developer/Xcode/") + platform
                                     + QStringLiteral(" DeviceSupport/.hidden/f")), 90'000);
            fx.makeFolder(fx.homePath(QStringLiteral("Library/Developer/Xcode/") + platform
                                      + QStringLiteral(" DeviceSupport/empty")));
            expected.append(QStringLiteral("ds:") + folder);
        }
        const QList<CleanupItem> items = scanSimulators(fx.environment());
        QCOMPARE(itemIds(items), expected);
        QCOMPARE(items.at(4).name, QStringLiteral("macOS 1.0 device support"));
    }

    // Simulator caches form one item whose parts are the visible top-level entries of Caches: the
    // dyld folder as a whole and sdk.bin.
    void simulatorCaches()
    {
        FixtureHome fx;
        const QString caches = fx.homePath(QStringLiteral("Library/Developer/CoreSimulator/Caches"));
        fx.makeFolder(caches);
        QVERIFY(scanSimulators(fx.environment()).isEmpty());  // empty: no item

        const QString hidden =
            fx.writeFile(caches + QStringLiteral("/.DS_Store"), 6'000, fx.now().addDays(-30));
        QVERIFY(scanSimulators(fx.environment()).isEmpty());  // nothing visible to remove

        const QString dyld =
            fx.writeFile(caches + QStringLiteral("/dyld/cache"), 300'000, fx.now().addDays(-1));
        const QString sdk = fx.writeFile(caches + QStringLiteral("/sdk.bin"), 100'000, fx.now().addDays(-9));
        const QList<CleanupItem> items = scanSimulators(fx.environment());
        QCOMPARE(items.size(), 1);
        const CleanupItem &item = items.at(0);
        QCOMPARE(item.id, QStringLiteral("simcache"));
        QCOMPARE(item.name, QStringLiteral("Simulator caches"));
        // The hidden file is never a part, so it is not in the size either.
        QCOMPARE(item.bytes, FixtureHome::allocated(dyld) + FixtureHome::allocated(sdk));
        // Confirms the hidden file really takes space, so leaving it out of the sum is a real
        // check.
        QVERIFY(FixtureHome::allocated(hidden) > 0);
        QCOMPARE(item.location, QStringLiteral("~/Library/Developer/CoreSimulator/Caches"));
        // The one-day-old dyld cache, newer than sdk.bin at nine days, gives "Used yesterday"; the
        // 30-day-old hidden file plays no part.
        QCOMPARE(item.lastUsed, QStringLiteral("Used yesterday"));
        QCOMPARE(item.revealURL, std::optional(caches));
        // Each part carries its path, allocated size and identityAt of that path, as captured when
        // the scan ran.
        const QList<CleanupPart> parts{
            {caches + QStringLiteral("/dyld"), FixtureHome::allocated(dyld), identityAt(caches + QStringLiteral("/dyld"))},
            {sdk, FixtureHome::allocated(sdk), identityAt(sdk)}};
        QCOMPARE(item.action, CleanupAction::trash(parts));
    }
};

QTEST_GUILESS_MAIN(TestSimulators)
#include "tst_simulators.moc"
