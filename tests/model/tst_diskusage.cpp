/*
 * Tests DiskUsage, which holds a disk's total, free, purgeable and system byte counts along with
 * per-category measurements. slices() turns these into chart slices by fitting the measurements
 * into the occupied space. encodeDiskUsage and decodeDiskUsage give a compact JSON form, and save
 * and load keep it in a KeyValueStore under lastDiskUsageKey. MemoryStore stands in for that
 * store. usage and completeSample build values, and sampleObject gives the encoded sample as JSON
 * that the strict-decoding rows edit one member at a time.
 */
#include "model/DiskUsage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <limits>

using namespace tidwick;

namespace {

// A map-backed store. A missing key reads as an invalid QVariant.
class MemoryStore final : public KeyValueStore
{
public:
    QVariant value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }

private:
    QVariantMap m_values;
};

using Slice = DiskUsage::Slice;
using Kind = DiskUsage::Slice::Kind;

Slice slice(DiskCategory category, qint64 bytes)
{
    return {Kind::of(category), bytes};
}

DiskUsage usage(qint64 total, qint64 free, qint64 purgeable, std::optional<qint64> system,
                std::map<DiskCategory, qint64> measured, bool complete)
{
    DiskUsage u;
    u.totalBytes = total;
    u.freeBytes = free;
    u.purgeableBytes = purgeable;
    u.systemBytes = system;
    u.measured = std::move(measured);
    u.isComplete = complete;
    return u;
}

DiskUsage completeSample()
{
    // Occupied space is 500 − 100 = 400 bytes, of which 20 are purgeable and 30 are system.
    DiskUsage u = usage(500, 100, 20, 30,
                        {{DiskCategory::apps, 100}, {DiskCategory::developer, 10}}, true);
    // A name with a slash and quotes, which the JSON form must escape and restore.
    u.volumeName = QStringLiteral("Work/Disk \"A\"");
    u.skipped = {DiskCategory::media, DiskCategory::documents};
    return u;
}

QJsonObject sampleObject()
{
    return QJsonDocument::fromJson(encodeDiskUsage(completeSample())).object();
}

} // namespace

Q_DECLARE_METATYPE(tidwick::DiskUsage)

class TestDiskUsage : public QObject
{
    Q_OBJECT
private slots:
    void slices_data()
    {
        QTest::addColumn<DiskUsage>("value");
        QTest::addColumn<QList<Slice>>("expected");

        const Slice purgeable20{Kind::purgeable(), 20};
        // 400 occupied − 20 purgeable − 30 system − 200 measured leaves 150 for other.
        QTest::newRow("measured fits beside the system")
            << usage(500, 100, 20, 30,
                     {{DiskCategory::apps, 100}, {DiskCategory::media, 50},
                      {DiskCategory::documents, 40}, {DiskCategory::developer, 10}},
                     true)
            << QList<Slice>{slice(DiskCategory::apps, 100), slice(DiskCategory::media, 50),
                            slice(DiskCategory::documents, 40), slice(DiskCategory::developer, 10),
                            slice(DiskCategory::system, 30), slice(DiskCategory::other, 150),
                            purgeable20};
        // 700 measured bytes must fit into 400 − 20 − 30 = 350, so each is halved: 400 becomes 200
        // and 50 becomes 25.
        QTest::newRow("measured scaled by half, no rest")
            << usage(500, 100, 20, 30,
                     {{DiskCategory::apps, 400}, {DiskCategory::media, 200},
                      {DiskCategory::documents, 50}, {DiskCategory::developer, 50}},
                     true)
            << QList<Slice>{slice(DiskCategory::apps, 200), slice(DiskCategory::media, 100),
                            slice(DiskCategory::documents, 25), slice(DiskCategory::developer, 25),
                            slice(DiskCategory::system, 30), purgeable20};
        // With nothing measured and the reading incomplete, 400 − 20 = 380 is pending.
        QTest::newRow("incomplete and unmeasured is all pending")
            << usage(500, 100, 20, std::nullopt, {}, false)
            << QList<Slice>{{Kind::pending(), 380}, purgeable20};
        // Occupied space is 400, so a system figure of 900 becomes 400, and media is scaled to
        // zero but kept.
        QTest::newRow("system cut to occupied, categories scaled to zero but listed")
            << usage(500, 100, 0, 900, {{DiskCategory::media, 7}, {DiskCategory::system, 3}}, true)
            << QList<Slice>{slice(DiskCategory::media, 0), slice(DiskCategory::system, 400)};
        // Free plus purgeable is 110, more than the total of 100. apps is scaled to zero but
        // listed, and no system slice appears.
        QTest::newRow("free and purgeable beyond total")
            << usage(100, 90, 20, 50, {{DiskCategory::apps, 1}, {DiskCategory::documents, 0}}, true)
            << QList<Slice>{slice(DiskCategory::apps, 0), purgeable20};
        // Each 100 scales to 100 × 100 / 300 = 33.3, which is truncated to 33. The 34 left over is
        // pending because the reading is incomplete.
        QTest::newRow("scaled values truncate toward zero")
            << usage(100, 0, 0, std::nullopt,
                     {{DiskCategory::apps, 100}, {DiskCategory::media, 100}, {DiskCategory::other, 100}},
                     false)
            << QList<Slice>{slice(DiskCategory::apps, 33), slice(DiskCategory::media, 33),
                            {Kind::pending(), 34}};
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        // Free and system at −max and two measurements at max must not overflow, and each category
        // comes out at max.
        QTest::newRow("figures at the limits saturate")
            << usage(most, -most, 0, -most, {{DiskCategory::apps, most}, {DiskCategory::media, most}},
                     true)
            << QList<Slice>{slice(DiskCategory::apps, most), slice(DiskCategory::media, most)};
    }

    void slices()
    {
        QFETCH(DiskUsage, value);
        QFETCH(QList<Slice>, expected);
        QCOMPARE(value.slices(), expected);
    }

    void sliceKindsAndIdentifiers()
    {
        QCOMPARE(Slice({Kind::of(DiskCategory::developer), 1}).id(), QStringLiteral("developer"));
        QCOMPARE(Slice({Kind::pending(), 1}).id(), QStringLiteral("pending"));
        QCOMPARE(Slice({Kind::purgeable(), 1}).id(), QStringLiteral("purgeable"));
        // Kinds of different categories differ, and pending differs from the other category.
        QVERIFY(Kind::of(DiskCategory::apps) != Kind::of(DiskCategory::media));
        QVERIFY(Kind::pending() != Kind::of(DiskCategory::other));
        // The carried category means nothing for the other kinds.
        QCOMPARE((Kind{Kind::Type::pending, DiskCategory::apps}), Kind::pending());
    }

    void rawValues()
    {
        // Every category survives a round trip through its raw value.
        for (DiskCategory category : allDiskCategories)
            QCOMPARE(fromRawValue<DiskCategory>(toRawValue(category)), category);
        QCOMPARE(toRawValue(DiskCategory::developer), QStringLiteral("developer"));
        // Raw values match only in their exact case.
        QVERIFY(!fromRawValue<DiskCategory>(QStringLiteral("Apps")));
    }

    void encodesTheCachedForm()
    {
        DiskUsage u = completeSample();
        u.measured = {{DiskCategory::apps, 5}, {DiskCategory::developer, 7}};
        const QByteArray json = encodeDiskUsage(u);
        // Compact form: no newlines and no space after a colon or a comma.
        QVERIFY(!json.contains('\n') && !json.contains("\": ") && !json.contains(", \""));
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // measured is a flat array of alternating name and count, so two categories give four
        // entries, in either order.
        const QJsonArray measured = object.value(QLatin1String("measured")).toArray();
        QCOMPARE(measured.size(), 4);
        const QJsonArray forward{QStringLiteral("apps"), 5, QStringLiteral("developer"), 7};
        const QJsonArray backward{QStringLiteral("developer"), 7, QStringLiteral("apps"), 5};
        QVERIFY(measured == forward || measured == backward);
        QCOMPARE(object.value(QLatin1String("systemBytes")).toInteger(), 30);
        QCOMPARE(object.value(QLatin1String("isComplete")).toBool(), true);
        // Decoding what was encoded gives back an equal value.
        QCOMPARE(decodeDiskUsage(json), u);

        // An unset systemBytes is left out of the JSON and still round-trips.
        u.systemBytes.reset();
        QVERIFY(!encodeDiskUsage(u).contains("systemBytes"));
        QCOMPARE(decodeDiskUsage(encodeDiskUsage(u)), u);
    }

    void decodingIsStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");

        // Each helper starts from the encoded sample and changes only the named members, so a
        // failing row points to that one change.
        auto with = [](const char *key, const QJsonValue &value) {
            QJsonObject object = sampleObject();
            object.insert(QLatin1String(key), value);
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        auto withAll = [](const QJsonObject &members) {
            QJsonObject object = sampleObject();
            for (auto it = members.begin(); it != members.end(); ++it)
                object.insert(it.key(), it.value());
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        auto without = [](const char *key) {
            QJsonObject object = sampleObject();
            object.remove(QLatin1String(key));
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };

        QTest::newRow("as written") << encodeDiskUsage(completeSample()) << true;
        QTest::newRow("unknown members ignored") << with("colour", QStringLiteral("red")) << true;
        // systemBytes is the one member that may be missing or null. The other members listed next
        // are required.
        QTest::newRow("no systemBytes") << without("systemBytes") << true;
        QTest::newRow("null systemBytes") << with("systemBytes", QJsonValue::Null) << true;
        QTest::newRow("no skipped") << without("skipped") << false;
        QTest::newRow("no measured") << without("measured") << false;
        QTest::newRow("no volumeName") << without("volumeName") << false;
        QTest::newRow("no isComplete") << without("isComplete") << false;
        QTest::newRow("measured as object")
            << with("measured", QJsonObject{{QStringLiteral("apps"), 5}}) << false;
        QTest::newRow("odd measured")
            << with("measured", QJsonArray{QStringLiteral("apps"), 5, QStringLiteral("media")}) << false;
        QTest::newRow("unknown category")
            << with("measured", QJsonArray{QStringLiteral("music"), 5}) << false;
        QTest::newRow("swapped pair") << with("measured", QJsonArray{5, QStringLiteral("apps")}) << false;
        QTest::newRow("unknown skipped") << with("skipped", QJsonArray{QStringLiteral("Apps")}) << false;
        // Types are strict: text, fractions and a number in place of a boolean are all rejected.
        QTest::newRow("total as text") << with("totalBytes", QStringLiteral("500")) << false;
        QTest::newRow("fractional free") << with("freeBytes", 1.5) << false;
        QTest::newRow("isComplete as number") << with("isComplete", 1) << false;
        // Negative counts are rejected.
        QTest::newRow("negative free") << with("freeBytes", -1) << false;
        QTest::newRow("negative system") << with("systemBytes", -30) << false;
        QTest::newRow("negative measured")
            << with("measured", QJsonArray{QStringLiteral("apps"), -5}) << false;
        QTest::newRow("huge total, hugely negative free")
            << withAll({{QStringLiteral("totalBytes"), 9e18}, {QStringLiteral("freeBytes"), -9e18}})
            << false;
        // Each value is below the qint64 maximum of about 9.22e18, but their sum of 1.8e19 is not,
        // and the value is rejected.
        QTest::newRow("two measured values of 9e18")
            << with("measured", QJsonArray{QStringLiteral("apps"), 9e18, QStringLiteral("media"), 9e18})
            << false;
        // 2^53 = 9007199254740992 is accepted and one byte more is rejected.
        QTest::newRow("2^53 bytes") << with("purgeableBytes", qint64(1) << 53) << true;
        QTest::newRow("over 2^53 bytes") << with("purgeableBytes", (qint64(1) << 53) + 1) << false;
        // The root must be an object, and truncated JSON is rejected.
        QTest::newRow("array root") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("{\"volumeName\":") << false;
    }

    void decodingIsStrict()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(decodeDiskUsage(json).has_value(), readable);
    }

    void largeCountsSurviveExactly()
    {
        DiskUsage u = completeSample();
        u.totalBytes = qint64(1) << 53;
        u.measured[DiskCategory::media] = (qint64(1) << 53) - 1;
        // Counts at 2^53 and just below it come back exactly.
        QCOMPARE(decodeDiskUsage(encodeDiskUsage(u)), u);
    }

    void savesOnlyCompleteValues()
    {
        MemoryStore store;
        DiskUsage incomplete = completeSample();
        incomplete.isComplete = false;
        incomplete.save(store);
        // Saving an incomplete reading writes nothing, so there is nothing to load.
        QVERIFY(!store.value(lastDiskUsageKey).isValid());
        QVERIFY(!DiskUsage::load(store));

        completeSample().save(store);
        // The encoded form is stored as a byte array.
        QCOMPARE(store.value(lastDiskUsageKey).typeId(), QMetaType::QByteArray);
        QCOMPARE(DiskUsage::load(store), completeSample());

        // A later incomplete reading leaves the cached complete one alone.
        incomplete.save(store);
        QCOMPARE(DiskUsage::load(store), completeSample());

        // Stored bytes that do not decode give no value.
        store.setValue(lastDiskUsageKey, QByteArray("{\"measured\":{}}"));
        QVERIFY(!DiskUsage::load(store));
        // Stored as anything but data, the cache is absent.
        store.setValue(lastDiskUsageKey, QString::fromUtf8(encodeDiskUsage(completeSample())));
        QVERIFY(!DiskUsage::load(store));
    }
};

// Runs without a GUI application, since nothing here draws.
QTEST_GUILESS_MAIN(TestDiskUsage)
#include "tst_diskusage.moc"
