/*
 * Checks diskUsageFromReading, which turns a VolumeReading into DiskUsage. A reading holds a name
 * plus capacity, available and important-use figures. It also checks live readings of the root
 * volume and of the startup device name.
 */
#include "platform/VolumeFigures.h"

#include <QTest>
#include <sys/statvfs.h>

using namespace tidwick;

Q_DECLARE_METATYPE(tidwick::VolumeReading)
Q_DECLARE_METATYPE(std::optional<tidwick::DiskUsage>)

namespace {

// Builds the expected DiskUsage; fields not set keep their defaults.
DiskUsage figures(const QString &name, qint64 total, qint64 free, qint64 purgeable)
{
    DiskUsage usage;
    usage.volumeName = name;
    usage.totalBytes = total;
    usage.freeBytes = free;
    usage.purgeableBytes = purgeable;
    return usage;
}

} // namespace

class TestVolumeFigures : public QObject
{
    Q_OBJECT
private slots:
    void fromReading_data()
    {
        QTest::addColumn<VolumeReading>("reading");
        QTest::addColumn<std::optional<DiskUsage>>("expected");
        const QString hd = QStringLiteral("Macintosh HD");

        // Purgeable is important-use minus available: 450 - 300 = 150.
        QTest::newRow("labelled, with purgeable")
            << VolumeReading{QStringLiteral("Data"), 1000, 300, 450}
            << std::optional(figures(QStringLiteral("Data"), 1000, 300, 150));
        // Without a name the volume takes the default held in hd.
        QTest::newRow("no important figure gives purgeable 0")
            << VolumeReading{std::nullopt, 1000, 300, std::nullopt}
            << std::optional(figures(hd, 1000, 300, 0));
        // 100 - 300 would give -200, which is clamped to 0. An empty name also takes the default.
        QTest::newRow("important below available is not negative")
            << VolumeReading{QString(), 1000, 300, 100} << std::optional(figures(hd, 1000, 300, 0));
        // Without capacity or available space there is no result.
        QTest::newRow("no capacity") << VolumeReading{hd, std::nullopt, 300, 400}
                                     << std::optional<DiskUsage>();
        QTest::newRow("no available space") << VolumeReading{hd, 1000, std::nullopt, 400}
                                            << std::optional<DiskUsage>();
    }

    void fromReading()
    {
        QFETCH(VolumeReading, reading);
        QFETCH(std::optional<DiskUsage>, expected);
        QCOMPARE(diskUsageFromReading(reading), expected);
    }

    void readsTheRootVolume()
    {
        struct statvfs vfs;
        QVERIFY(::statvfs("/", &vfs) == 0);
        const auto usage = quickDiskUsage();
        QVERIFY(usage);
        // Total must equal blocks times fragment size, as statvfs reports them.
        QCOMPARE(usage->totalBytes, qint64(vfs.f_blocks) * qint64(vfs.f_frsize));
        QVERIFY(usage->freeBytes >= 0 && usage->freeBytes <= usage->totalBytes);
        QCOMPARE(usage->purgeableBytes, 0);
        QVERIFY(!usage->volumeName.isEmpty());
        // The quick reading leaves the measured parts empty and is not complete.
        QVERIFY(!usage->systemBytes && usage->measured.empty() && !usage->isComplete);
    }

    void deviceNameHasNoDevPrefix()
    {
        const auto device = startupDeviceName();
        QVERIFY(device);
        QVERIFY(!device->contains(QStringLiteral("/dev/")));
    }
};

QTEST_GUILESS_MAIN(TestVolumeFigures)
#include "tst_volumefigures.moc"
