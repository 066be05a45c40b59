/*
 * Checks the text formatters on fixed rows. megabytesText and gigabytesText pin rounding and the
 * points where the unit changes. relativeDayText checks day-count buckets and calendar-day
 * counting. longDateText checks locale date forms without a weekday. decimalPointIgnoresLocale
 * switches both Qt's default locale and the C numeric locale to German, then restores both.
 */
#include "model/Formatters.h"

#include <QTest>
#include <clocale>

using namespace tidwick;

class TestFormatters : public QObject
{
    Q_OBJECT
private slots:
    void megabytes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Below 1 MB the value shows as whole kilobytes with a floor of "1 KB". Zero, negative and
        // 0.0004 MB (0.4 KB) all give "1 KB", while 0.0015 MB is 1.5 KB and rounds up to "2 KB".
        QTest::newRow("zero") << 0.0 << "1 KB";
        QTest::newRow("negative") << -5.0 << "1 KB";
        QTest::newRow("0.0004") << 0.0004 << "1 KB";
        QTest::newRow("0.0015") << 0.0015 << "2 KB";
        QTest::newRow("0.9994") << 0.9994 << "999 KB";
        // 0.9996 MB is 999.6 KB and rounds to "1000 KB": the unit follows the input, not the
        // rounded text.
        QTest::newRow("0.9996") << 0.9996 << "1000 KB";
        QTest::newRow("1") << 1.0 << "1 MB";
        QTest::newRow("2.5 half away from zero") << 2.5 << "3 MB";
        QTest::newRow("999.4") << 999.4 << "999 MB";
        QTest::newRow("999.6") << 999.6 << "1000 MB";
        // From 1000 MB the text switches to gigabytes with one decimal. 1250 is exactly 1.25 GB
        // and becomes "1.2 GB" by rounding to even, unlike the whole megabytes where 2.5 gives
        // "3".
        QTest::newRow("1000") << 1000.0 << "1.0 GB";
        QTest::newRow("1234.5") << 1234.5 << "1.2 GB";
        QTest::newRow("exact tie goes to even") << 1250.0 << "1.2 GB";
        // No thousands separator is inserted, so 15000 MB reads "15.0 GB" and 12345678 MB reads
        // "12345.7 GB".
        QTest::newRow("15000 no grouping") << 15000.0 << "15.0 GB";
        QTest::newRow("large") << 12'345'678.0 << "12345.7 GB";
    }
    void megabytes()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(megabytesText(value), text);
    }

    void gigabytes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Below 100 GB one decimal is shown: 99.97 keeps it and reads "100.0 GB". From 100 GB
        // values are whole, so 100.5 rounds to "101 GB".
        QTest::newRow("99.94") << 99.94 << "99.9 GB";
        QTest::newRow("99.97") << 99.97 << "100.0 GB";
        QTest::newRow("100") << 100.0 << "100 GB";
        QTest::newRow("100.5") << 100.5 << "101 GB";
        QTest::newRow("250.4") << 250.4 << "250 GB";
        // Inputs with no fraction, such as 42.0 and 0, print whole even below 100, while 0.5 keeps
        // its decimal.
        QTest::newRow("42.0") << 42.0 << "42 GB";
        QTest::newRow("0.5") << 0.5 << "0.5 GB";
        QTest::newRow("0") << 0.0 << "0 GB";
        QTest::newRow("exact tie 0.25") << 0.25 << "0.2 GB";
    }
    void gigabytes()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(gigabytesText(value), text);
    }

    void decimalPointIgnoresLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale returns the previous name, or null when the German locale is missing. In that
        // case the locale stays as it was and "C" is set back afterwards.
        const char *old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        QCOMPARE(megabytesText(1234.5), QStringLiteral("1.2 GB"));
        QCOMPARE(gigabytesText(12345.0 / 1000), QStringLiteral("12.3 GB"));
        std::setlocale(LC_NUMERIC, old ? old : "C");
        QLocale::setDefault(saved);
    }

    void relativeDays_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("text");
        // A date after now, here one day ahead, still reads "Today".
        QTest::newRow("tomorrow") << -1 << "Today";
        QTest::newRow("today") << 0 << "Today";
        QTest::newRow("yesterday") << 1 << "Yesterday";
        QTest::newRow("6") << 6 << "6 days ago";
        // Days 7 to 13 read "Last week". From 14 the count is whole weeks (29/7 = 4), from 30
        // whole months (364/30 = 12), and from 365 whole years (729/365 = 1).
        QTest::newRow("7") << 7 << "Last week";
        QTest::newRow("13") << 13 << "Last week";
        QTest::newRow("14") << 14 << "2 weeks ago";
        QTest::newRow("29") << 29 << "4 weeks ago";
        QTest::newRow("30") << 30 << "1 month ago";
        QTest::newRow("59") << 59 << "1 month ago";
        QTest::newRow("60") << 60 << "2 months ago";
        QTest::newRow("364") << 364 << "12 months ago";
        QTest::newRow("365") << 365 << "1 year ago";
        QTest::newRow("729") << 729 << "1 year ago";
        QTest::newRow("730") << 730 << "2 years ago";
    }
    void relativeDays()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));
        // The date sits at 15:00 while now is 9:30. "today" is therefore later in the clock than
        // now, and one day ago is only 18.5 hours back, so the labels must come from calendar
        // days.
        const QDateTime date(now.date().addDays(-daysAgo), QTime(15, 0));
        QCOMPARE(relativeDayText(date, now), text);
    }

    void relativeDaysCountsCalendarDays()
    {
        // A missing date reads "Never opened" whatever now is.
        QCOMPARE(relativeDayText(std::nullopt, QDateTime::currentDateTime()),
                 QStringLiteral("Never opened"));
        // Late yesterday evening is "Yesterday" even an hour later.
        const QDateTime now(QDate(2026, 12, 14), QTime(0, 30));
        QCOMPARE(relativeDayText(QDateTime(QDate(2026, 12, 13), QTime(23, 30)), now),
                 QStringLiteral("Yesterday"));
    }

    void longDatesHaveNoWeekday_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withYear");
        QTest::addColumn<QString>("text");
        // The locale decides the order of day and month. withYear adds the year in that locale's
        // form, with no weekday either way.
        QTest::newRow("en_US") << "en_US" << false << "March 3";
        QTest::newRow("en_US year") << "en_US" << true << "March 3, 2024";
        QTest::newRow("en_GB") << "en_GB" << false << "3 March";
        QTest::newRow("de_DE year") << "de_DE" << true << "3. März 2024";
    }
    void longDatesHaveNoWeekday()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withYear);
        QFETCH(QString, text);
        QCOMPARE(longDateText(QDate(2024, 3, 3), withYear, QLocale(locale)), text);
    }
};

QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
