/*
 * Checks the history store. encodeHistory writes a list of HistoryEntry as one compact JSON array,
 * and decodeHistory reads it back, returning an empty optional when the document or any entry is
 * malformed. putBackState looks at the file system to say whether trashed copies can still be put
 * back. historyDateText labels an entry's date in the default locale. Slots that change QLocale's
 * default reset it to the C locale, some through a scope guard, so later slots are not affected.
 */
#include "model/HistoryEntry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace tidwick;

namespace {

HistoryEntry sampleEntry()
{
    HistoryEntry entry;
    // The uppercase hyphenated form parses to the same QUuid that the lowercase form in
    // plainDocument must decode to.
    entry.id = QUuid::fromString(QStringLiteral("6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D"));
    // The stored date counts seconds from a reference 978,307,200 seconds after the Unix epoch
    // (see the "start of 1970" row). Adding 755,000,000,500 ms therefore makes the stored value
    // 755000000.5, half a second included.
    entry.date = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 755'000'000'500, Qt::UTC);
    entry.summary = QStringLiteral("3 items · 1.2 GB");
    entry.trashed.insert(QStringLiteral("/Users/ann/Library/Caches/x"),
                         QStringLiteral("/Users/ann/.Trash/x"));
    return entry;
}

// This document has a lowercase id, unescaped slashes and an unknown "extra" key. It must still
// decode, so readers accept all three.
const QByteArray plainDocument =
    "[{\"id\":\"6f1e2d3c-4b5a-4987-8c6d-5e4f3a2b1c0d\",\"date\":755000000.5,\"summary\":\"s\","
    "\"trashed\":{\"/a/b\":\"/t/b\"},\"restored\":false,\"extra\":1}]";

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void encodesTheStoredForm()
    {
        const QByteArray json = encodeHistory({sampleEntry()});
        QVERIFY(json.startsWith("[{"));
        // The output is compact: no newlines and no space after a colon or a comma.
        QVERIFY(!json.contains('\n') && !json.contains("\": ") && !json.contains(", \""));
        // The id is written in uppercase without braces. The "id in braces" row shows that braces
        // are rejected on reading.
        QVERIFY(json.contains("\"id\":\"6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D\""));
        QVERIFY(json.contains("\"date\":755000000.5"));
        // Slashes in trashed paths are written escaped as "\/", in both keys and values, and no
        // unescaped path may follow a quote.
        QVERIFY(json.contains("\"\\/Users\\/ann\\/Library\\/Caches\\/x\":\"\\/Users\\/ann\\/.Trash\\/x\""));
        QVERIFY(!json.contains("\"/Users"));
        QVERIFY(json.contains("\"restored\":false"));
        // Decoding the encoded text must give back an entry equal to the sample, date fraction
        // included.
        QCOMPARE(decodeHistory(json), QList<HistoryEntry>{sampleEntry()});
    }

    void readsEscapedAndPlainSlashesAlike()
    {
        QByteArray escaped = plainDocument;
        // Every "/" becomes "\/". Only the path key and value hold slashes, so both documents must
        // decode to the same entries.
        escaped.replace("/", "\\/");
        const auto plain = decodeHistory(plainDocument);
        const auto fromEscaped = decodeHistory(escaped);
        QVERIFY(plain);
        QCOMPARE(plain, fromEscaped);
        QCOMPARE(plain->at(0).trashed.value(QStringLiteral("/a/b")), QStringLiteral("/t/b"));
        QCOMPARE(plain->at(0).id, QUuid::fromString(QStringLiteral("6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D")));
        // referenceSeconds turns the date back into the stored seconds without losing the half
        // second.
        QCOMPARE(referenceSeconds(plain->at(0).date), 755000000.5);
    }

    void oneBadEntryFailsTheWholeDocument_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");  // undefined removes the key
        QTest::newRow("missing restored") << "restored" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("missing trashed") << "trashed" << QJsonValue(QJsonValue::Undefined);
        // Each row breaks one field of the second entry only.
        QTest::newRow("date as string") << "date" << QJsonValue(QStringLiteral("755000000"));
        QTest::newRow("id not a uuid") << "id" << QJsonValue(QStringLiteral("not-a-uuid"));
        QTest::newRow("id in braces")
            << "id" << QJsonValue(QStringLiteral("{6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D}"));
        QTest::newRow("restored as number") << "restored" << QJsonValue(0);
        QTest::newRow("trash value not a string")
            << "trashed" << QJsonValue(QJsonObject{{QStringLiteral("/a"), 3}});
        // Dates past what the calendar range allows fail, and so do dates outside 1970 to 9999.
        // -978307200.5 is half a second before the "start of 1970" edge, and 252423993600.0 is the
        // instant after the "end of 9999" edge.
        QTest::newRow("date beyond any calendar") << "date" << QJsonValue(9223371500000000.0);
        QTest::newRow("date hugely negative") << "date" << QJsonValue(-9e18);
        QTest::newRow("date before 1970") << "date" << QJsonValue(-978307200.5);
        QTest::newRow("date in the year 10000") << "date" << QJsonValue(252423993600.0);
    }
    void oneBadEntryFailsTheWholeDocument()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Two valid entries are encoded and only the second is altered, so a failure shows that
        // one bad entry rejects the whole array instead of being skipped.
        QJsonArray array = QJsonDocument::fromJson(encodeHistory({sampleEntry(), sampleEntry()})).array();
        QJsonObject second = array.at(1).toObject();
        if (value.isUndefined())
            second.remove(key);
        else
            second.insert(key, value);
        array.replace(1, second);
        // An unaltered document decodes, so the failure below comes from the edit alone.
        QVERIFY(decodeHistory(encodeHistory({sampleEntry()})));
        QVERIFY(!decodeHistory(QJsonDocument(array).toJson()));
    }

    void datesAtTheEdgesOfTheRange_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QDateTime>("date");
        // These two seconds values are the first and last instants accepted, down to the
        // millisecond.
        QTest::newRow("start of 1970") << -978307200.0 << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("end of 9999")
            << 252423993599.999 << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    }
    void datesAtTheEdgesOfTheRange()
    {
        QFETCH(double, seconds);
        QFETCH(QDateTime, date);
        QJsonArray array = QJsonDocument::fromJson(encodeHistory({sampleEntry()})).array();
        QJsonObject entry = array.at(0).toObject();
        entry.insert(QStringLiteral("date"), seconds);
        array.replace(0, entry);
        const auto decoded = decodeHistory(QJsonDocument(array).toJson());
        QVERIFY(decoded);
        QCOMPARE(decoded->at(0).date, date);
        // Re-encoding the decoded entries and decoding again must give the same list, so the edges
        // survive both ways.
        QCOMPARE(decodeHistory(encodeHistory(*decoded)), decoded);
    }

    void rejectsOtherDocuments()
    {
        // The top level must be an array of entry objects. "[]" decodes to an empty list, which
        // differs from failure.
        QVERIFY(!decodeHistory("{}"));
        QVERIFY(!decodeHistory("[1]"));
        QVERIFY(!decodeHistory("not json"));
        QVERIFY(!decodeHistory(QByteArray()));
        QCOMPARE(decodeHistory("[]"), QList<HistoryEntry>{});
    }

    void putBackStates()
    {
        QTemporaryDir dir;
        const QString inTrash = dir.filePath(QStringLiteral("x"));
        // The temporary QFile creates an empty file and closes when the statement ends. "gone" is
        // never created.
        QFile(inTrash).open(QIODevice::WriteOnly);
        const QString gone = dir.filePath(QStringLiteral("gone"));

        HistoryEntry entry = sampleEntry();
        entry.trashed = {{QStringLiteral("/a"), gone}, {QStringLiteral("/b"), inTrash}};
        // One existing copy ("x") is enough for available, even though "/a"'s copy is missing.
        QCOMPARE(entry.putBackState(), HistoryEntry::PutBackState::available);
        entry.restored = true;
        // The restored flag decides the state before any file is looked at.
        QCOMPARE(entry.putBackState(), HistoryEntry::PutBackState::restored);
        entry.restored = false;
        entry.trashed = {{QStringLiteral("/a"), gone}};
        // With no trashed copy left the state is trashEmptied. An empty trashed map means nothing
        // went to the Trash, which reads deletedRightAway.
        QCOMPARE(entry.putBackState(), HistoryEntry::PutBackState::trashEmptied);
        entry.trashed.clear();
        QCOMPARE(entry.putBackState(), HistoryEntry::PutBackState::deletedRightAway);

        // A link in the Trash whose target is gone is still there to put back.
        const QString link = dir.filePath(QStringLiteral("link"));
        // QFile::link makes a symbolic link to the missing "gone", so only the link itself exists.
        QVERIFY(QFile::link(gone, link));
        entry.trashed = {{QStringLiteral("/c"), link}};
        QCOMPARE(entry.putBackState(), HistoryEntry::PutBackState::available);
    }

    // Day and month as each locale writes them, never the long format with
    // its year cut out ("3月5" for 3月5日, "5 марта г.").
    void dateLabelsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("thisYear");
        QTest::addColumn<QString>("earlierYear");
        QTest::newRow("Japanese") << "ja_JP" << "3月5日" << "2025年3月5日";
        QTest::newRow("Chinese") << "zh_CN" << "3月5日" << "2025年3月5日";
        QTest::newRow("Russian") << "ru_RU" << "5 марта" << "5 марта 2025\u202Fг.";  // a narrow no-break space
        QTest::newRow("English (US)") << "en_US" << "March 5" << "March 5, 2025";
        QTest::newRow("German") << "de_DE" << "5. März" << "5. März 2025";
    }
    void dateLabelsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, thisYear);
        QFETCH(QString, earlierYear);
        QLocale::setDefault(QLocale(locale));
        // The guard resets the locale even when a failing QCOMPARE returns from the slot early.
        const auto reset = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        const QDateTime now(QDate(2026, 12, 14), QTime(15, 0));
        HistoryEntry entry = sampleEntry();
        // The date is stored in UTC and is given as 8:00 local time, so the label must convert it
        // back to local time to find its day. A date in now's year drops the year, and an earlier
        // year keeps it.
        entry.date = QDateTime(QDate(2026, 3, 5), QTime(8, 0)).toUTC();
        QCOMPARE(historyDateText(entry, now), thisYear);
        entry.date = QDateTime(QDate(2025, 3, 5), QTime(8, 0)).toUTC();
        QCOMPARE(historyDateText(entry, now), earlierYear);
    }

    // Hours and minutes in the locale's short form, never seconds, also
    // where that form has them (the C locale: "HH:mm:ss").
    void historyTimesHaveNoSeconds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("today");
        QTest::newRow("C") << "C" << "Today, 12:34";
        QTest::newRow("German") << "de_DE" << "Today, 12:34";
        // The Finnish short form uses "." between hours and minutes. The label follows the
        // locale's separator and drops only the seconds.
        QTest::newRow("Finnish") << "fi_FI" << "Today, 12.34";
        QTest::newRow("British") << "en_GB" << "Today, 12:34";
    }
    void historyTimesHaveNoSeconds()
    {
        QFETCH(QString, locale);
        QFETCH(QString, today);
        QLocale::setDefault(QLocale(locale));
        const auto reset = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        const QDateTime now(QDate(2026, 12, 14), QTime(15, 0));
        HistoryEntry entry = sampleEntry();
        // The 49 seconds must neither show nor round the time up to 12:35.
        entry.date = QDateTime(QDate(2026, 12, 14), QTime(12, 34, 49)).toUTC();
        QCOMPARE(historyDateText(entry, now), today);
        entry.date = QDateTime(QDate(2026, 12, 13), QTime(12, 34, 49)).toUTC();
        // Yesterday's label is today's with only the word changed.
        QCOMPARE(historyDateText(entry, now), QString(today).replace(QStringLiteral("Today"), QStringLiteral("Yesterday")));
    }

    void dateLabels()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        const QDateTime now(QDate(2026, 12, 14), QTime(15, 0));
        HistoryEntry entry = sampleEntry();
        // The lambda stores the date in UTC, as a decoded entry would hold it, before labelling
        // it.
        const auto label = [&](const QDateTime &date) {
            entry.date = date.toUTC();
            return historyDateText(entry, now);
        };
        // The expected time is built with the same locale's short form, not written out by hand.
        const QString time = QLocale().toString(QTime(14, 59), QLocale::ShortFormat);
        QCOMPARE(label(QDateTime(QDate(2026, 12, 14), QTime(14, 59))), QStringLiteral("Today, ") + time);
        // Only the prefix is checked here. The time part follows the same rule as today's label.
        QVERIFY(label(QDateTime(QDate(2026, 12, 13), QTime(8, 0))).startsWith(QStringLiteral("Yesterday, ")));
        QCOMPARE(label(QDateTime(QDate(2026, 3, 3), QTime(8, 0))), QStringLiteral("3 March"));
        QCOMPARE(label(QDateTime(QDate(2025, 3, 3), QTime(8, 0))), QStringLiteral("3 March 2025"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
