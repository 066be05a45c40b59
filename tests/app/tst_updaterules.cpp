/*
 * Checks the pure rules behind updates through data-driven Qt tests: how two version strings are
 * ordered, which update feeds are accepted, which feed addresses may be fetched, when an offer
 * counts as newer than the running build, and when an automatic check is due. Each `_data` slot
 * fills a table and its partner slot fetches one row at a time and compares against the expected
 * column. The helpers build the JSON feeds from single-quoted text so the table rows stay short.
 */
#include "app/UpdateFeed.h"
#include "app/Version.h"

#include <QTest>

using namespace tidwick;

// Needed so `addColumn` and `QFETCH` can carry `std::optional<int>` through the test table's
// `QVariant` storage.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// JSON written with single quotes, which the tables read more easily.
QByteArray json(QByteArray text)
{
    // Every single quote becomes a double quote, so no row can hold a literal apostrophe inside a
    // JSON string.
    return text.replace('\'', '"');
}

QByteArray feed(const QByteArray &members)
{
    return json("{" + members + "}");
}

// Every row expected to be valid must use this member, since `feeds()` compares the parsed
// download against exactly this address.
const QByteArray download = "'download': 'https://example.org/get'";

} // namespace

class TestUpdateRules : public QObject
{
    Q_OBJECT
private slots:
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<std::optional<int>>("order");
        using Order = std::optional<int>;
        // Parts are compared as numbers, so 10 beats 9 and the result is 1; comparing them as text
        // would rank "1.9" higher.
        QTest::newRow("numbers, not text") << "1.10" << "1.9" << Order(1);
        QTest::newRow("older") << "1.9" << "1.10" << Order(-1);
        QTest::newRow("equal") << "2.0.1" << "2.0.1" << Order(0);
        // A missing trailing part counts as zero, so the longer string only wins when a part it
        // adds is above zero, as in the next row.
        QTest::newRow("missing parts are zero") << "1.2" << "1.2.0" << Order(0);
        QTest::newRow("a longer one is newer") << "1.2.0.1" << "1.2" << Order(1);
        QTest::newRow("leading zeros") << "1.02" << "1.2" << Order(0);
        QTest::newRow("major wins") << "2" << "1.99.99" << Order(1);
        // Nine digits in a part are still read; the next row shows that ten make the whole
        // comparison give no order.
        QTest::newRow("nine digits") << "999999999" << "1" << Order(1);
        QTest::newRow("ten digits") << "9999999999" << "1" << Order();
        // Each malformed row from here on expects an empty optional rather than any order,
        // whichever side is malformed.
        QTest::newRow("empty") << "" << "1.0" << Order();
        QTest::newRow("empty part") << "1..2" << "1.0" << Order();
        QTest::newRow("trailing dot") << "1.2." << "1.2" << Order();
        QTest::newRow("letters") << "1.2beta" << "1.2" << Order();
        QTest::newRow("a v before") << "v1.2" << "1.2" << Order();
        QTest::newRow("blank around") << " 1.2" << "1.2" << Order();
        QTest::newRow("sign") << "-1.2" << "1.2" << Order();
        QTest::newRow("other side malformed") << "1.2" << "1.x" << Order();
        // Eight parts are accepted (next row) and nine are not, so the part count is bounded as
        // well as each part's length.
        QTest::newRow("nine parts") << "1.1.1.1.1.1.1.1.1" << "1" << Order();
        QTest::newRow("eight parts") << "1.1.1.1.1.1.1.1" << "1" << Order(1);
        // Only ASCII digits count; other Unicode digits make the version malformed.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("١.٢") << "1.2" << Order();
    }

    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(std::optional<int>, order);
        // Comparing optionals checks both presence and value, so a row expecting no order fails if
        // any number comes back.
        QCOMPARE(compareVersions(a, b), order);
    }

    void feeds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("notes");
        QTest::newRow("everything") << feed("'version': '1.4.0', 'build': '212', 'releaseNotes': 'https://example.org/n', " + download)
                                    << true << "212" << "https://example.org/n";
        // Only `version` and `download` are required; when absent, build and release notes come
        // back empty.
        QTest::newRow("only the required") << feed("'version': '1.4', " + download) << true << "" << "";
        QTest::newRow("unknown members are ignored") << feed("'version': '1.4', 'channel': 3, " + download)
                                                     << true << "" << "";
        QTest::newRow("no version") << feed(download) << false << "" << "";
        // The version must be a JSON string that itself parses as a version; a number or
        // "1.4-beta" is refused.
        QTest::newRow("version as a number") << feed("'version': 1.4, " + download) << false << "" << "";
        QTest::newRow("malformed version") << feed("'version': '1.4-beta', " + download) << false << "" << "";
        QTest::newRow("no download") << feed("'version': '1.4'") << false << "" << "";
        // The download must be an https address without credentials; other schemes and any user
        // info reject the whole feed.
        QTest::newRow("plain http download") << feed("'version': '1.4', 'download': 'http://example.org/get'")
                                             << false << "" << "";
        QTest::newRow("download to a file") << feed("'version': '1.4', 'download': 'file:///bin/sh'")
                                            << false << "" << "";
        QTest::newRow("script address") << feed("'version': '1.4', 'download': 'javascript:alert(1)'")
                                        << false << "" << "";
        QTest::newRow("address with credentials")
            << feed("'version': '1.4', 'download': 'https://user:pw@example.org/get'") << false << "" << "";
        QTest::newRow("notes over http") << feed("'version': '1.4', 'releaseNotes': 'http://example.org/n', " + download)
                                         << false << "" << "";
        // A null `releaseNotes` is not treated as absent: when the member is present, it must be
        // an https string.
        QTest::newRow("notes not a string") << feed("'version': '1.4', 'releaseNotes': null, " + download)
                                            << false << "" << "";
        // The build must be a string of digits only; letters, dots or a JSON number are refused.
        QTest::newRow("build with letters") << feed("'version': '1.4', 'build': '12a', " + download)
                                            << false << "" << "";
        QTest::newRow("build with dots") << feed("'version': '1.4', 'build': '1.2', " + download)
                                         << false << "" << "";
        QTest::newRow("build as a number") << feed("'version': '1.4', 'build': 12, " + download)
                                           << false << "" << "";
        // Anything that is not a complete JSON object (an array, cut-off text, empty input, an
        // HTML error page) gives no offer.
        QTest::newRow("an array") << json("['1.4']") << false << "" << "";
        QTest::newRow("truncated") << json("{'version': '1.4', 'downl") << false << "" << "";
        QTest::newRow("empty") << QByteArray() << false << "" << "";
        QTest::newRow("html") << QByteArray("<html>Not found</html>") << false << "" << "";
    }

    void feeds()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, build);
        QFETCH(QString, notes);
        const std::optional<UpdateOffer> offer = parseUpdateFeed(json);
        QCOMPARE(offer.has_value(), valid);
        // Invalid rows stop here, since there is no offer to inspect.
        if (!offer)
            return;
        QCOMPARE(offer->download, QUrl(QStringLiteral("https://example.org/get")));
        QCOMPARE(offer->build, build);
        // Absent notes compare as an empty string through `QUrl::toString()`.
        QCOMPARE(offer->releaseNotes.toString(), notes);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowLoopbackHttp");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://updates.example.org/feed.json" << false << true;
        // The scheme is matched regardless of case.
        QTest::newRow("HTTPS in capitals") << "HTTPS://updates.example.org/feed.json" << false << true;
        // An empty address is refused even when loopback http is allowed.
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("http") << "http://updates.example.org/feed.json" << true << false;
        // Plain http is accepted only for loopback hosts, and only when the flag allows it.
        QTest::newRow("loopback http, not allowed") << "http://127.0.0.1:8080/feed.json" << false << false;
        QTest::newRow("loopback http, allowed") << "http://127.0.0.1:8080/feed.json" << true << true;
        // Any address starting with 127 counts as loopback, not just 127.0.0.1.
        QTest::newRow("another loopback address") << "http://127.4.5.6/feed.json" << true << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:8080/feed.json" << true << true;
        QTest::newRow("localhost") << "http://localhost:8080/feed.json" << true << true;
        // `localhost` is matched as the whole host name, not as a prefix.
        QTest::newRow("a name starting with localhost") << "http://localhost.example.org/" << true << false;
        QTest::newRow("a LAN address") << "http://192.168.1.2/feed.json" << true << false;
        QTest::newRow("ftp") << "ftp://example.org/feed.json" << true << false;
        QTest::newRow("a file") << "file:///etc/feed.json" << true << false;
        // An https address with no host is refused.
        QTest::newRow("no host") << "https:///feed.json" << false << false;
        QTest::newRow("relative") << "feed.json" << false << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowLoopbackHttp);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedUpdateAddress(QUrl(address), allowLoopbackHttp), allowed);
    }

    void newer_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("runningVersion");
        QTest::addColumn<QString>("runningBuild");
        QTest::addColumn<bool>("newer");
        QTest::newRow("higher version") << "1.10.0" << "" << "1.9.3" << "40" << true;
        // When versions are equal, an offer without a build is not newer.
        QTest::newRow("same version, no build") << "1.9.3" << "" << "1.9.3" << "40" << false;
        QTest::newRow("same version, higher build") << "1.9.3" << "41" << "1.9.3" << "40" << true;
        QTest::newRow("same version, same build") << "1.9.3" << "40" << "1.9.3" << "40" << false;
        QTest::newRow("same version, lower build") << "1.9.3" << "39" << "1.9.3" << "40" << false;
        // The version decides first; the build only breaks a tie, so a higher build cannot lift a
        // lower version.
        QTest::newRow("lower version, higher build") << "1.9.2" << "99" << "1.9.3" << "40" << false;
        // Builds are compared as numbers: 100 beats 99, though "100" sorts before "99" as text.
        QTest::newRow("build compared as numbers") << "1.0" << "100" << "1.0" << "99" << true;
        // If the running build cannot be read, an offer with the same version is not newer.
        QTest::newRow("unreadable running build") << "1.0" << "5" << "1.0" << "?" << false;
        // If the running version cannot be read, the offer is treated as newer.
        QTest::newRow("unreadable running version") << "1.0" << "" << "dev" << "1" << true;
    }

    void newer()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, runningVersion);
        QFETCH(QString, runningBuild);
        QFETCH(bool, newer);
        // The download is the https address from the feed rows, and the third member is left
        // empty.
        const UpdateOffer offer{version, build, {}, QUrl(QStringLiteral("https://example.org/get"))};
        QCOMPARE(isNewerThanRunning(offer, runningVersion, runningBuild), newer);
    }

    void automaticChecksAtMostDaily_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("lastCheck");
        QTest::addColumn<bool>("due");
        // A fixed moment keeps the rows reproducible; the test slot builds the same value, and the
        // two must stay equal.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        using Date = std::optional<QDateTime>;
        QTest::newRow("never checked") << Date() << true;
        // An invalid date counts as never having checked.
        QTest::newRow("an invalid date") << Date(QDateTime()) << true;
        QTest::newRow("an hour ago") << Date(now.addSecs(-3600)) << false;
        // Exactly 86400 seconds makes a check due (next row), while 86399 does not.
        QTest::newRow("a second short of a day") << Date(now.addSecs(-86399)) << false;
        QTest::newRow("a day ago") << Date(now.addSecs(-86400)) << true;
        QTest::newRow("a week ago") << Date(now.addDays(-7)) << true;
        QTest::newRow("just now") << Date(now) << false;
        // A last check in the future counts as due, so a clock set back cannot hold checks off.
        QTest::newRow("in the future: the clock went back") << Date(now.addSecs(60)) << true;
    }

    void automaticChecksAtMostDaily()
    {
        QFETCH(std::optional<QDateTime>, lastCheck);
        QFETCH(bool, due);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(automaticCheckDue(lastCheck, now), due);
    }
};

QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
