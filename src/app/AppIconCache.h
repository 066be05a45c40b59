#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>

namespace tidwick {

// The applications' icons for the whole process, by bundle path. The
// first request for a bundle reads its icon file (the one its Info.plist
// names in Contents/Resources) and keeps one picture of it, large enough
// for the sizes the screens draw it at; later requests scale that picture.
// A bundle without a readable icon keeps that answer and draws the generic
// icon. Entries leave only when the cache runs past its memory budget; a
// bundle whose entry left is read again. Safe to use from any thread; a
// bundle asked for on two threads at once is read once.
class AppIconCache
{
public:
    static constexpr qsizetype defaultBudget = 96 * 1024 * 1024;  // bytes of pixels

    explicit AppIconCache(qsizetype budget = defaultBudget);

    // The one cache the image provider reads.
    static AppIconCache &shared();

    // The bundle's icon, `side` pixels square: its own, else the generic one.
    QImage icon(const QString &bundlePath, int side);
    // How many times this bundle's icon was looked up on disk.
    int diskLookups(const QString &bundlePath) const;

    // The icon files the bundle's Info.plist names (CFBundleIconFile, then
    // CFBundleIconName) in Contents/Resources, ".icns" added where the name
    // has no extension. A name that would leave that folder is ignored.
    static QStringList iconFileCandidates(const QString &bundlePath);
    // The side kept for a request of `side`: a power of two, so that the
    // grid's and the panel's sizes share one picture.
    static int keptSide(int side);

private:
    struct Entry {
        QImage image;  // null: the bundle has no icon of its own
    };
    using Pending = std::shared_future<std::shared_ptr<const Entry>>;

    std::shared_ptr<const Entry> entryFor(const QString &bundlePath, int side);
    std::shared_ptr<const Entry> lookUp(const QString &bundlePath, int side) const;
    QImage generic(int side);

    mutable QMutex m_mutex;
    QCache<QString, std::shared_ptr<const Entry>> m_entries;
    QHash<QString, Pending> m_pending;
    QHash<QString, int> m_lookups;
    QHash<int, QImage> m_generic;  // by side
};

} // namespace tidwick
