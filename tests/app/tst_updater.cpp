/*
 * Tests the Updater against a feed served on loopback by FeedServer, or against a feed address it
 * never fetches. Each test builds a Fixture: an Updater over a settings file in a temporary
 * folder, a fixed clock and a URL opener that only records addresses. A check is started with
 * checkNow or checkAutomaticallyIfDue. finishes() then waits for checkFinished before the outcome,
 * lastCheckDate and the raw settings bytes are compared. Other tests call present() directly,
 * which skips the network and lets a fetch result or failure be chosen exactly.
 */
#include "FeedServer.h"
#include "platform/SettingsStore.h"
#include "app/Updater.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FeedServer;

namespace {

// The fixed clock starts here, so a successful check records exactly this time as lastCheckDate.
// The daily test moves the clock from here by 23 and then 24 hours.
const QDateTime start(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Only the version varies; the build is always "7", which is why the expected messages read "(7)".
// The "newer" row expects 1.10.0 to rank above 1.4.0, which a plain string comparison would not
// give.
QByteArray feedFor(const QByteArray &version)
{
    return R"({"version": ")" + version
           + R"(", "build": "7", "releaseNotes": "https://example.org/notes", "download": "https://example.org/get"})";
}

// An Updater running 1.4.0 (20) over a settings file in a temporary folder,
// a fixed clock and a URL opener that records what it was asked to open.
struct Fixture {
    // The default limit of 5000 ms stays well inside the 15000 ms that finishes() waits. Loopback
    // http must be allowed because FeedServer serves plain http on 127.0.0.1.
    explicit Fixture(const QUrl &feed, int timeLimitMs = 5000)
    {
        UpdaterConfig config;
        config.feed = feed;
        config.runningVersion = QStringLiteral("1.4.0");
        config.runningBuild = QStringLiteral("20");
        config.limits.timeLimitMs = timeLimitMs;
        config.limits.allowLoopbackHttp = true;
        // The lambda captures this, so it is only valid while the Fixture lives. It reports every
        // open as successful and appends the URL to opened, which lets tests check the order and
        // count of opened addresses.
        updater = std::make_unique<Updater>(*store, config, clock, [this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.plist")); }
    // Flushes first, so the bytes include writes still held in the store. A file that cannot be
    // opened reads as an empty array, which the callers' isEmpty check rejects.
    QByteArray settingsBytes() const
    {
        store->flush();
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Waits for the running check to end.
    bool finishes() const
    {
        QSignalSpy finished(updater.get(), &Updater::checkFinished);
        return finished.wait(15000);
    }

    // Declared before store, so the folder exists when store's initializer calls settingsPath().
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(settingsPath());
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(start);
    QList<QUrl> opened;
    std::unique_ptr<Updater> updater;
};

// Compared exactly with outcomeTitle and outcomeMessage, typographic apostrophes included.
const QString newerTitle = QStringLiteral("A new version of Tidwick is available.");
const QString currentTitle = QStringLiteral("Tidwick is up to date.");
const QString failedTitle = QStringLiteral("Tidwick couldn’t check for updates.");
const QString unreachableText =
    QStringLiteral("The update server can’t be reached. Check your internet connection and try again.");
const QString slowText = QStringLiteral("The update server didn’t answer in time. Try again later.");
const QString unreadableText = QStringLiteral("The update server’s answer couldn’t be read. Try again later.");

// feed answers once with a chosen status, body and headers; trickle serves slowly so the time
// limit runs out; nothing points the Updater at an address where no server listens.
enum class Serve { feed, trickle, nothing };

// An allowed address that the settings tests never fetch.
const QUrl unfetchedFeed(QStringLiteral("https://updates.example.org/feed.json"));

// Only the feed is set, for tests that build a second Updater just to see how it reads stored
// settings.
UpdaterConfig configWithFeed()
{
    UpdaterConfig config;
    config.feed = unfetchedFeed;
    return config;
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    // written marks the rows whose check succeeds and so records the check time. Every failing row
    // must leave the settings file byte-for-byte as before and lastCheckDate empty.
    void checkNowShowsWhatTheFeedSays_data()
    {
        QTest::addColumn<Serve>("serve");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("written");
        const QByteArray none;
        QTest::newRow("newer") << Serve::feed << 200 << feedFor("1.10.0") << none << newerTitle
                               << "Tidwick 1.10.0 (7) is out; you have 1.4.0 (20). Download it from the web "
                                  "site and install it in place of this one."
                               << true;
        QTest::newRow("same") << Serve::feed << 200 << feedFor("1.4.0") << none << currentTitle
                              << "Version 1.4.0 (20) is the newest version available." << true;
        QTest::newRow("older") << Serve::feed << 200 << feedFor("1.3.9") << none << currentTitle
                               << "Version 1.4.0 (20) is the newest version available." << true;
        QTest::newRow("malformed") << Serve::feed << 200 << QByteArray(R"({"version": "soon")") << none
                                   << failedTitle << unreadableText << false;
        QTest::newRow("server error") << Serve::feed << 500 << feedFor("1.10.0") << none << failedTitle
                                      << unreadableText << false;
        // Seventy thousand leading spaces push an otherwise valid feed past the size cap, so it
        // fails as unreadable, not as newer.
        QTest::newRow("longer than the cap") << Serve::feed << 200 << QByteArray(70'000, ' ') + feedFor("1.10.0")
                                             << none << failedTitle << unreadableText << false;
        QTest::newRow("redirect to plain http")
            << Serve::feed << 302 << QByteArray() << QByteArray("Location: http://example.org/feed.json\r\n")
            << failedTitle << unreadableText << false;
        QTest::newRow("unreachable") << Serve::nothing << 0 << none << none << failedTitle << unreachableText
                                     << false;
        QTest::newRow("slow beyond its limit") << Serve::trickle << 0 << none << none << failedTitle << slowText
                                               << false;
    }

    void checkNowShowsWhatTheFeedSays()
    {
        QFETCH(Serve, serve);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, written);

        FeedServer server;
        if (serve == Serve::feed)
            server.reply(status, body, headers);
        else if (serve == Serve::trickle)
            server.trickle(50);
        // The 600 ms limit is short enough that the trickle row ends as too slow inside
        // finishes().
        Fixture fx(serve == Serve::nothing ? FeedServer::unreachableUrl() : server.url(), 600);
        fx.updater->setChecksAutomatically(false);  // the file exists and holds something
        const QByteArray before = fx.settingsBytes();
        // A non-empty file makes the later byte comparison meaningful, since an empty or missing
        // file would compare equal too easily.
        QVERIFY(!before.isEmpty());

        QSignalSpy canCheck(fx.updater.get(), &Updater::canCheckNowChanged);
        QVERIFY(fx.updater->canCheckNow());
        fx.updater->checkNow();
        QVERIFY(!fx.updater->canCheckNow());
        QVERIFY(!fx.updater->showsOutcome());
        QVERIFY(fx.finishes());
        QVERIFY(fx.updater->canCheckNow());
        // Exactly two changes: false when the check starts and true when it ends.
        QCOMPARE(canCheck.count(), 2);

        QVERIFY(fx.updater->showsOutcome());
        QCOMPARE(fx.updater->outcomeTitle(), title);
        QCOMPARE(fx.updater->outcomeMessage(), message);
        // Only a newer version offers a download; current and failed outcomes do not.
        QCOMPARE(fx.updater->offersDownload(), title == newerTitle);
        if (written) {
            QCOMPARE(fx.updater->lastCheckDate(), std::optional(start));
        } else {
            QCOMPARE(fx.settingsBytes(), before);
            QCOMPARE(fx.updater->lastCheckDate(), std::nullopt);
        }
        // A manual check only reports; it never opens an address by itself.
        QVERIFY(fx.opened.isEmpty());
    }

    // A certificate or protocol fault is no lost connection: only a failed
    // connection sends the user to check theirs.
    void failuresBlameTheConnectionOnlyWhenItFailed_data()
    {
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QNetworkReply::ConnectionRefusedError << unreachableText;
        QTest::newRow("host unknown") << QNetworkReply::HostNotFoundError << unreachableText;
        QTest::newRow("link dropped") << QNetworkReply::TemporaryNetworkFailureError << unreachableText;
        QTest::newRow("proxy refused") << QNetworkReply::ProxyConnectionRefusedError << unreachableText;
        QTest::newRow("certificate") << QNetworkReply::SslHandshakeFailedError << unreadableText;
        QTest::newRow("protocol") << QNetworkReply::ProtocolFailure << unreadableText;
        QTest::newRow("not found") << QNetworkReply::ContentNotFoundError << unreadableText;
        QTest::newRow("insecure redirect") << QNetworkReply::InsecureRedirectError << unreadableText;
        QTest::newRow("timed out") << QNetworkReply::TimeoutError << slowText;
    }

    // feedFailureOf turns each network error into a failure kind, and present shows it without any
    // request. The data rows pin which errors blame the connection, which count as unreadable, and
    // which count as too slow.
    void failuresBlameTheConnectionOnlyWhenItFailed()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(QString, message);
        Fixture fx(QUrl(QStringLiteral("https://updates.example.org/feed.json")));
        fx.updater->present(FeedResult{std::nullopt, feedFailureOf(error)});
        QCOMPARE(fx.updater->outcomeTitle(), failedTitle);
        QCOMPARE(fx.updater->outcomeMessage(), message);
    }

    // Both the second checkNow and the automatic check are ignored while the first is running, so
    // the server sees one request.
    void aSecondCheckWaitsForTheFirst()
    {
        FeedServer server;
        server.reply(200, feedFor("1.4.0"));
        Fixture fx(server.url());
        fx.updater->checkNow();
        fx.updater->checkNow();
        QVERIFY(!fx.updater->checkAutomaticallyIfDue());
        QVERIFY(fx.finishes());
        QCOMPARE(server.requests(), 1);
    }

    // Automatic checks are switched on before the snapshot, so only a write from the check itself
    // could change the bytes. Destroying the Updater while the feed still trickles must leave the
    // settings untouched, even after 100 ms of event processing.
    void quittingDuringACheckReportsNothing()
    {
        FeedServer server;
        server.trickle(20);
        Fixture fx(server.url());
        fx.updater->setChecksAutomatically(true);
        const QByteArray before = fx.settingsBytes();
        fx.updater->checkNow();
        QTRY_COMPARE(server.requests(), 1);
        fx.updater.reset();
        QTest::qWait(100);
        QCOMPARE(fx.settingsBytes(), before);
    }

    // Both servers are loopback http, which the fixture allows, so the 301 is followed. Version
    // 2.0 then shows as newer, and the target sees one request.
    void followsRedirectsOnlyToAllowedAddresses()
    {
        FeedServer target;
        target.reply(200, feedFor("2.0"));
        FeedServer first;
        first.reply(301, {}, "Location: " + target.url().toEncoded() + "\r\n");
        Fixture fx(first.url());
        fx.updater->checkNow();
        QVERIFY(fx.finishes());
        QCOMPARE(fx.updater->outcomeTitle(), newerTitle);
        QCOMPARE(target.requests(), 1);
    }

    // An http address that is not loopback counts as not https. A file URL gets the same reason.
    void withoutAnAllowedFeedNothingCanBeChecked_data()
    {
        QTest::addColumn<QUrl>("feed");
        QTest::addColumn<QString>("reason");
        const QString notHttps =
            QStringLiteral("This build’s update feed is not an https address, so it can’t check for updates.");
        QTest::newRow("no feed") << QUrl()
                                 << QStringLiteral("This build has no update feed, so it can’t check for updates.");
        QTest::newRow("plain http elsewhere") << QUrl(QStringLiteral("http://updates.example.org/feed.json"))
                                              << notHttps;
        QTest::newRow("a file") << QUrl(QStringLiteral("file:///tmp/feed.json")) << notHttps;
    }

    // The first Updater only provides the store and clock. The keys are stored as true before the
    // second Updater, with the row's feed, reads them.
    void withoutAnAllowedFeedNothingCanBeChecked()
    {
        QFETCH(QUrl, feed);
        QFETCH(QString, reason);
        // Settings a build with a feed stored stay as they are, and read as off.
        Fixture fx(QUrl{});
        fx.store->setValue(updaterChecksAutomaticallyKey, true);
        fx.store->setValue(updaterDownloadsAutomaticallyKey, true);
        UpdaterConfig config;
        config.feed = feed;
        fx.updater = std::make_unique<Updater>(*fx.store, config, fx.clock, UrlOpener());
        const QByteArray stored = fx.settingsBytes();
        QVERIFY(!fx.updater->checksAutomatically());
        QVERIFY(!fx.updater->downloadsAutomatically());
        // The settings say why their controls are grey, and they are.
        QCOMPARE(fx.updater->unavailableReason(), reason);
        QVERIFY(!fx.updater->canChooseChecks());
        QVERIFY(!fx.updater->canChooseDownloads());
        QSignalSpy checks(fx.updater.get(), &Updater::checksAutomaticallyChanged);
        QSignalSpy downloads(fx.updater.get(), &Updater::downloadsAutomaticallyChanged);
        // Each value is set both ways, and none of it may emit a signal or change the stored
        // bytes.
        for (const bool on : {true, false}) {
            fx.updater->setChecksAutomatically(on);
            fx.updater->setDownloadsAutomatically(on);
        }
        QVERIFY(!fx.updater->checksAutomatically());
        QVERIFY(!fx.updater->downloadsAutomatically());
        QCOMPARE(checks.count() + downloads.count(), 0);
        QCOMPARE(fx.settingsBytes(), stored);
        QVERIFY(!fx.updater->canCheckNow());
        fx.updater->checkNow();
        QVERIFY(!fx.updater->isChecking());
        QVERIFY(!fx.updater->checkAutomaticallyIfDue());
        QVERIFY(!fx.updater->showsOutcome());
    }

    // The clock is never advanced during a check, so the recorded date is the time the check
    // started.
    void automaticChecksRunAtMostDaily()
    {
        FeedServer server;
        server.reply(200, feedFor("1.4.0"));
        Fixture fx(server.url());

        QVERIFY2(!fx.updater->checkAutomaticallyIfDue(), "automatic checks are off by default");
        fx.updater->setChecksAutomatically(true);
        QVERIFY(fx.updater->checkAutomaticallyIfDue());
        QVERIFY(fx.finishes());
        QVERIFY2(!fx.updater->showsOutcome(), "an automatic check shows only a newer version");
        QCOMPARE(fx.updater->lastCheckDate(), std::optional(start));

        // 23 hours after the last check is not yet due; 24 hours is.
        fx.clock->set(start.addSecs(23 * 3600));
        QVERIFY(!fx.updater->checkAutomaticallyIfDue());
        fx.clock->set(start.addSecs(24 * 3600));
        // A newer feed makes the automatic check show an outcome, which a current version does
        // not.
        server.reply(200, feedFor("1.5.0"));
        QVERIFY(fx.updater->checkAutomaticallyIfDue());
        QVERIFY(fx.finishes());
        QCOMPARE(fx.updater->outcomeTitle(), newerTitle);
        QCOMPARE(fx.updater->lastCheckDate(), std::optional(start.addSecs(24 * 3600)));
        QCOMPARE(server.requests(), 2);
    }

    // A failed check writes no last-check date, so the next call to checkAutomaticallyIfDue is due
    // at once with the clock unchanged.
    void aFailedAutomaticCheckIsSilentAndTriedAgain()
    {
        FeedServer server;
        server.reply(200, "not a feed");
        Fixture fx(server.url());
        fx.updater->setChecksAutomatically(true);
        const QByteArray before = fx.settingsBytes();
        QVERIFY(fx.updater->checkAutomaticallyIfDue());
        QVERIFY(fx.finishes());
        QVERIFY(!fx.updater->showsOutcome());
        QCOMPARE(fx.settingsBytes(), before);
        QVERIFY(fx.updater->checkAutomaticallyIfDue());
        QVERIFY(fx.finishes());
        QCOMPARE(server.requests(), 2);
    }

    void settingsAreWrittenOnEveryAssignment()
    {
        Fixture fx{unfetchedFeed};
        QSignalSpy checks(fx.updater.get(), &Updater::checksAutomaticallyChanged);
        QSignalSpy downloads(fx.updater.get(), &Updater::downloadsAutomaticallyChanged);
        fx.updater->setChecksAutomatically(true);
        fx.updater->setDownloadsAutomatically(true);
        QCOMPARE(checks.count(), 1);
        QCOMPARE(downloads.count(), 1);

        // Someone removes the keys; assigning the same values writes them again, silently.
        {
            auto other = std::make_unique<SettingsStore>(fx.settingsPath());
            other->remove(updaterChecksAutomaticallyKey);
            other->remove(updaterDownloadsAutomaticallyKey);
        }
        // The values equal the ones already held, so no signal fires, yet the keys are written
        // back.
        fx.updater->setChecksAutomatically(true);
        fx.updater->setDownloadsAutomatically(true);
        QCOMPARE(checks.count(), 1);
        QCOMPARE(downloads.count(), 1);

        fx.store->flush();
        auto reread = std::make_unique<SettingsStore>(fx.settingsPath());
        QCOMPARE(reread->value(updaterChecksAutomaticallyKey), QVariant(true));
        QCOMPARE(reread->value(updaterDownloadsAutomaticallyKey), QVariant(true));
        // A fresh Updater over the re-read file proves the rewritten keys survive on disk.
        Updater again(*reread, configWithFeed(), fx.clock, {});
        QVERIFY(again.checksAutomatically());
        QVERIFY(again.downloadsAutomatically());
    }

    // A string "true", the integer 1 and an unparseable date are each ignored, not converted. Both
    // switches read as off and lastCheckDate reads as empty.
    void wronglyTypedSettingsReadAsOff()
    {
        Fixture fx{unfetchedFeed};
        fx.store->setValue(updaterChecksAutomaticallyKey, QStringLiteral("true"));
        fx.store->setValue(updaterDownloadsAutomaticallyKey, 1);
        fx.store->setValue(updaterLastCheckKey, QStringLiteral("yesterday"));
        Updater updater(*fx.store, configWithFeed(), fx.clock, {});
        QVERIFY(!updater.checksAutomatically());
        QVERIFY(!updater.downloadsAutomatically());
        QCOMPARE(updater.lastCheckDate(), std::nullopt);
    }

    // Opening the release notes keeps the outcome shown, while opening the download hides it.
    // opened records both, in call order.
    void downloadOpensTheAddressAndNeverFetchesIt()
    {
        Fixture fx{QUrl()};
        const UpdateOffer offer{QStringLiteral("2.0"), QString(), QUrl(QStringLiteral("https://example.org/notes")),
                                QUrl(QStringLiteral("https://example.org/get"))};
        fx.updater->present(FeedResult{offer});
        QVERIFY(fx.updater->hasReleaseNotes());
        fx.updater->openReleaseNotes();
        QVERIFY(fx.updater->showsOutcome());
        fx.updater->openDownload();
        QCOMPARE(fx.opened, (QList<QUrl>{offer.releaseNotes, offer.download}));
        QVERIFY(!fx.updater->showsOutcome());

        // Nothing to download when the running version is current.
        fx.updater->present(FeedResult{UpdateOffer{QStringLiteral("1.4.0"), {}, {}, offer.download}});
        QVERIFY(!fx.updater->offersDownload());
        fx.updater->openDownload();
        QCOMPARE(fx.opened.size(), 2);
        QVERIFY(fx.updater->showsOutcome());
        fx.updater->dismissOutcome();
        QVERIFY(!fx.updater->showsOutcome());
        QCOMPARE(fx.updater->outcomeTitle(), QString());
    }
};

// The tests use QSignalSpy waits and QTest::qWait, which need an event loop but no windows.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
