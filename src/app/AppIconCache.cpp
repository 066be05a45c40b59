/*
 * Turns an app bundle's path into its icon image. Icon file names come from the bundle's
 * Info.plist, and the first icns file that decodes is kept at a power-of-two size. Each bundle
 * path gets one cached entry in a cost-bounded cache under one mutex. When a request for a bundle
 * is already running, other threads wait on its shared future instead of reading the disk again,
 * so m_lookups counts only real disk work. When no icon is found or the path is not absolute, a
 * generic icon is built and memoised per side.
 */
#include "app/AppIconCache.h"

#include "app/GenericAppIcon.h"
#include "app/IcnsImage.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

namespace tidwick {
namespace {

// Caps both the requested side and the decoded side.
constexpr int largestKeptSide = 1024;

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Compares only the width, since every kept image is square.
QImage scaledTo(const QImage &image, int side)
{
    if (image.width() == side)
        return image;
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

AppIconCache::AppIconCache(qsizetype budget) : m_entries(budget) {}

AppIconCache &AppIconCache::shared()
{
    static AppIconCache cache;
    return cache;
}

// Tries CFBundleIconFile first, then CFBundleIconName. Names that are empty, ".", "..", or contain
// '/' or NUL are skipped, so the path cannot leave Resources. A bare name gets ".icns": "AppIcon"
// becomes .../Contents/Resources/AppIcon.icns. When both keys name one file, it is listed once.
QStringList AppIconCache::iconFileCandidates(const QString &bundlePath)
{
    const auto info = readPropertyListDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return {};
    QStringList files;
    for (const char *key : {"CFBundleIconFile", "CFBundleIconName"}) {
        const auto name = stringValue(*info, QLatin1String(key));
        if (!name || !isPlainFileName(*name))
            continue;
        const QString file = bundlePath + QStringLiteral("/Contents/Resources/") + *name
                             + (QFileInfo(*name).suffix().isEmpty() ? QStringLiteral(".icns") : QString());
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

// Doubles from 64 until the size reaches side, stopping at 1024: side 100 gives 128, side 20 gives
// 64, and side 1024 gives 1024.
int AppIconCache::keptSide(int side)
{
    int kept = 64;
    while (kept < side && kept < largestKeptSide)
        kept *= 2;
    return kept;
}

QImage AppIconCache::icon(const QString &bundlePath, int side)
{
    side = qBound(1, side, largestKeptSide);
    if (!bundlePath.startsWith(QLatin1Char('/')))
        return generic(side);
    const auto entry = entryFor(bundlePath, side);
    // Entries are kept per bundle, not per side: if a first request at side 100 decoded at 128, a
    // later request at 512 scales that 128 image up.
    return entry->image.isNull() ? generic(side) : scaledTo(entry->image, side);
}

int AppIconCache::diskLookups(const QString &bundlePath) const
{
    const QMutexLocker lock(&m_mutex);
    return m_lookups.value(bundlePath);
}

std::shared_ptr<const AppIconCache::Entry> AppIconCache::entryFor(const QString &bundlePath, int side)
{
    std::promise<std::shared_ptr<const Entry>> promise;
    Pending pending;
    {
        const QMutexLocker lock(&m_mutex);
        // On a hit, the shared pointer is copied while the lock is still held.
        if (const auto *cached = m_entries.object(bundlePath))
            return *cached;
        const auto running = m_pending.constFind(bundlePath);
        if (running != m_pending.constEnd()) {
            pending = *running;
        } else {
            m_pending.insert(bundlePath, promise.get_future().share());
            ++m_lookups[bundlePath];
        }
    }
    // The wait happens outside the lock, so the thread doing the lookup can take the lock to
    // publish its result.
    if (pending.valid())
        return pending.get();

    const auto entry = lookUp(bundlePath, side);
    {
        const QMutexLocker lock(&m_mutex);
        // An entry with no image still costs 1 and stays cached, so a bundle without an icon is
        // not read again until the entry is evicted.
        const qsizetype cost = qMax<qsizetype>(1, entry->image.sizeInBytes());
        // The cache insert and the pending removal happen under one lock, so a new caller finds
        // either the entry or the future, never neither.
        m_entries.insert(bundlePath, new std::shared_ptr<const Entry>(entry), cost);
        m_pending.remove(bundlePath);
    }
    promise.set_value(entry);
    return entry;
}

std::shared_ptr<const AppIconCache::Entry> AppIconCache::lookUp(const QString &bundlePath, int side) const
{
    auto entry = std::make_shared<Entry>();
    for (const QString &file : iconFileCandidates(bundlePath)) {
        const auto data = readOwnFile(file, icnsSizeCap);
        if (!data)
            continue;
        entry->image = decodeIcns(*data, keptSide(side));
        if (!entry->image.isNull())
            break;
    }
    return entry;
}

// Kept per exact side, which is already bounded to 1..1024 by icon.
QImage AppIconCache::generic(int side)
{
    const QMutexLocker lock(&m_mutex);
    auto found = m_generic.find(side);
    if (found == m_generic.end())
        found = m_generic.insert(side, genericAppIcon(side));
    return *found;
}

} // namespace tidwick
