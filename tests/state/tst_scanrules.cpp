/*
 * Tests the pure scan rules: which large files count as stale, how their sizes sum to megabytes,
 * which phase a found total gives, when a scheduled scan is due or held back by what is on screen,
 * and when a background reminder fires. Each rule is a free function fed a plain struct or list
 * with a fixed clock, so no application state is needed. Data rows pair inputs with the expected
 * answer, and each test slot fetches them and compares the result of one call.
 */
#include "state/ScanRules.h"

#include <QTest>

using namespace tidwick;

namespace {

// A fixed moment, so every age is exact and no row drifts with the real clock.
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
// Seconds in a day; ages are counted in seconds because times here are built with addSecs.
constexpr qint64 day = 86'400;

// Builds a file dated secondsAgo before now, so a negative value dates it in the future; the url
// carries the age, so files of different ages differ.
LargeFile fileSince(qint64 secondsAgo, qint64 bytes = 200'000'000)
{
    LargeFile file;
    file.url = QStringLiteral("/home/ann/f%1").arg(secondsAgo);
    file.bytes = bytes;
    file.since = now.addSecs(-secondsAgo);
    return file;
}

} // namespace

// Registered so std::optional<QDateTime> can serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

class TestScanRules : public QObject
{
    Q_OBJECT
private slots:
    void staleLargeFiles_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("stale");
        // Row names count 30-day periods: 359 days (11 periods) and 360 days less one second are
        // not stale, while 360 days (12 periods) is.
        QTest::newRow("359 days: 11 periods") << 359 * day << false;
        QTest::newRow("one second short of 360 days") << 360 * day - 1 << false;
        QTest::newRow("360 days: 12 periods") << 360 * day << true;
        QTest::newRow("two years") << 730 * day << true;
        // A date after now is not stale, so a negative age never counts as old.
        QTest::newRow("in the future") << -400 * day << false;
    }
    void staleLargeFiles()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, stale);
        const LargeFile file = fileSince(secondsAgo);
        // staleFiles returns the matching files themselves, so the expected list holds the same
        // file or nothing.
        QCOMPARE(staleFiles({file}, now), stale ? QList<LargeFile>{file} : QList<LargeFile>{});
    }

    void staleFilesKeepTheirOrder()
    {
        const QList<LargeFile> files{fileSince(400 * day, 1), fileSince(10 * day, 2), fileSince(365 * day, 3)};
        // Files of 400 and 365 days pass and the 10-day one does not; the result keeps input order
        // rather than sorting by size.
        QCOMPARE(staleFiles(files, now), (QList<LargeFile>{files.at(0), files.at(2)}));
        // 1,500,000 + 500,000 bytes gives exactly 2.0, so a megabyte here is 1,000,000 bytes.
        QCOMPARE(megabytesOf(QList<LargeFile>{fileSince(0, 1'500'000), fileSince(1, 500'000)}), 2.0);
        QCOMPARE(phaseForFound(0.0), ScanPhase::empty);
        // Any positive amount, however small, counts as found; only exactly zero gives empty.
        QCOMPARE(phaseForFound(0.000001), ScanPhase::done);
    }

    void scheduledScanIsDue_data()
    {
        QTest::addColumn<int>("schedule");
        QTest::addColumn<std::optional<QDateTime>>("lastScanAt");
        QTest::addColumn<bool>("due");
        // Each row gives lastScanAt as an age before now; a negative age dates the last scan in
        // the future.
        const auto ago = [](qint64 seconds) { return std::optional<QDateTime>(now.addSecs(-seconds)); };
        const int weekly = int(ScanSchedule::weekly);
        const int monthly = int(ScanSchedule::monthly);
        QTest::newRow("weekly, 6 days 23 hours") << weekly << ago(6 * day + 23 * 3600) << false;
        QTest::newRow("weekly, a second short") << weekly << ago(7 * day - 1) << false;
        // Due at exactly 7 full days; one second short is not.
        QTest::newRow("weekly, 7 full days") << weekly << ago(7 * day) << true;
        QTest::newRow("monthly, 29 days 23 hours") << monthly << ago(30 * day - 3600) << false;
        // Monthly means 30 days: 30 days less an hour is not due, 30 days is.
        QTest::newRow("monthly, 30 full days") << monthly << ago(30 * day) << true;
        QTest::newRow("monthly, 8 days") << monthly << ago(8 * day) << false;
        // With no last scan, a weekly schedule is due at once, but an off schedule is not.
        QTest::newRow("never scanned") << weekly << std::optional<QDateTime>() << true;
        QTest::newRow("off, never scanned") << int(ScanSchedule::off) << std::optional<QDateTime>() << false;
        QTest::newRow("last scan in the future") << weekly << ago(-day) << false;
    }
    void scheduledScanIsDue()
    {
        QFETCH(int, schedule);
        QFETCH(std::optional<QDateTime>, lastScanAt);
        QFETCH(bool, due);
        AutoScanCheck check;
        check.hasOnboarded = true;
        check.schedule = ScanSchedule(schedule);
        check.lastScanAt = lastScanAt;
        check.now = now;
        QCOMPARE(isAutoScanDue(check), due);
    }

    // With a scan due, what on screen holds it back.
    void scheduledScanWaits_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("sweeping");
        QTest::addColumn<bool>("active");
        // A value of -1 leaves selection unset, which the rows expect to act as the overview.
        QTest::addColumn<int>("selection");  // -1: none
        QTest::addColumn<bool>("due");
        const int overview = int(SidebarItem::overview);
        const int idle = int(ScanPhase::idle);
        QTest::newRow("nothing in the way") << true << idle << false << true << overview << true;
        QTest::newRow("no selection reads as the overview") << true << idle << false << true << -1 << true;
        QTest::newRow("not onboarded") << false << idle << false << false << overview << false;
        QTest::newRow("scanning") << true << int(ScanPhase::scanning) << false << false << overview << false;
        QTest::newRow("sweep result shown") << true << int(ScanPhase::success) << false << false << overview << false;
        // Results on screen (done) don't block the scan, while scanning and the sweep result
        // (success) do.
        QTest::newRow("results shown") << true << int(ScanPhase::done) << false << false << overview << true;
        QTest::newRow("sweeping") << true << idle << true << false << overview << false;
        // With the app in front, the sweep review and developer files block the scan but large
        // files does not; with the app behind, even the sweep review does not.
        QTest::newRow("in front on the sweep review") << true << idle << false << true << int(SidebarItem::sweep) << false;
        QTest::newRow("in front on developer files") << true << idle << false << true << int(SidebarItem::developer) << false;
        QTest::newRow("in front on large files") << true << idle << false << true << int(SidebarItem::large) << true;
        QTest::newRow("behind on the sweep review") << true << idle << false << false << int(SidebarItem::sweep) << true;
    }
    void scheduledScanWaits()
    {
        QFETCH(bool, onboarded);
        QFETCH(int, phase);
        QFETCH(bool, sweeping);
        QFETCH(bool, active);
        QFETCH(int, selection);
        QFETCH(bool, due);
        AutoScanCheck check;
        check.hasOnboarded = onboarded;
        check.now = now;
        // Eight days back, so the first row shows the age alone makes the scan due and only the
        // screen fields decide.
        check.lastScanAt = now.addSecs(-8 * day);
        check.phase = ScanPhase(phase);
        check.isSweeping = sweeping;
        check.appActive = active;
        if (selection >= 0)
            check.selection = SidebarItem(selection);
        QCOMPARE(isAutoScanDue(check), due);
    }

    void reminder_data()
    {
        QTest::addColumn<double>("readyMB");
        QTest::addColumn<bool>("remindWhenReady");
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<QDateTime>>("remindedAt");
        QTest::addColumn<std::optional<QDateTime>>("lastSweptAt");
        QTest::addColumn<bool>("remind");
        const std::optional<QDateTime> none;
        const auto at = [](qint64 daysAgo) { return std::optional<QDateTime>(now.addSecs(-daysAgo * day)); };
        // The threshold is 5000 MB: exactly 5000 reminds, 4999.9 does not.
        QTest::newRow("5000 MB in the background") << 5000.0 << true << false << none << none << true;
        QTest::newRow("just under 5000 MB") << 4999.9 << true << false << none << none << false;
        QTest::newRow("reminders off") << 9000.0 << false << false << none << none << false;
        QTest::newRow("application in front") << 9000.0 << true << true << none << none << false;
        // After a reminder, another comes only once a sweep is dated at or after it; an earlier
        // sweep, or none, keeps it quiet.
        QTest::newRow("reminded, never swept") << 9000.0 << true << false << at(3) << none << false;
        QTest::newRow("reminded, swept before") << 9000.0 << true << false << at(3) << at(5) << false;
        QTest::newRow("reminded, swept since") << 9000.0 << true << false << at(5) << at(3) << true;
        QTest::newRow("reminded at the sweep's moment") << 9000.0 << true << false << at(3) << at(3) << true;
    }
    void reminder()
    {
        QFETCH(double, readyMB);
        QFETCH(bool, remindWhenReady);
        QFETCH(bool, active);
        QFETCH(std::optional<QDateTime>, remindedAt);
        QFETCH(std::optional<QDateTime>, lastSweptAt);
        QFETCH(bool, remind);
        // The braces fill the struct in declaration order: ready megabytes, the setting, whether
        // the app is active, then the reminded and swept times.
        QCOMPARE(shouldRemind({readyMB, remindWhenReady, active, remindedAt, lastSweptAt}), remind);
    }
};

QTEST_GUILESS_MAIN(TestScanRules)
#include "tst_scanrules.moc"
