/*
 * Turns what QStorageInfo reports about a volume into DiskUsage figures. readVolume fills a
 * VolumeReading, and sizes below zero become unknown. diskUsageFromReading needs both capacity and
 * available space and derives the purgeable part. quickDiskUsage chains the two, and
 * startupDeviceName reads the device path alone.
 */
#include "platform/VolumeFigures.h"

#include <QStorageInfo>
#include <algorithm>

namespace tidwick {

namespace {

std::optional<qint64> known(qint64 value)
{
    // Any negative size becomes absent, so diskUsageFromReading then gives nothing.
    return value >= 0 ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<DiskUsage> diskUsageFromReading(const VolumeReading &reading)
{
    if (!reading.totalBytes || !reading.availableBytes)
        return std::nullopt;
    const qint64 important = reading.importantAvailableBytes.value_or(*reading.availableBytes);
    DiskUsage usage;
    if (reading.name && !reading.name->isEmpty())
        usage.volumeName = *reading.name;
    usage.totalBytes = *reading.totalBytes;
    usage.freeBytes = *reading.availableBytes;
    // Important 120 and available 100 give 20 purgeable. Without an important figure it falls back
    // to available and gives 0, and important below available is clamped to 0.
    usage.purgeableBytes = std::max<qint64>(important - *reading.availableBytes, 0);
    return usage;
}

std::optional<VolumeReading> readVolume(const QString &path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    VolumeReading reading;
    if (!storage.name().isEmpty())
        reading.name = storage.name();
    reading.totalBytes = known(storage.bytesTotal());
    reading.availableBytes = known(storage.bytesAvailable());
    return reading;
}

std::optional<DiskUsage> quickDiskUsage(const QString &path)
{
    const auto reading = readVolume(path);
    return reading ? diskUsageFromReading(*reading) : std::nullopt;
}

std::optional<QString> startupDeviceName(const QString &path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return std::nullopt;
    // QString::remove drops every occurrence of "/dev/", not just a leading one.
    return QString::fromUtf8(storage.device()).remove(QStringLiteral("/dev/"));
}

} // namespace tidwick
