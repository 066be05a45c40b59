// Any bytes as the history store's index, over the pairs files its own
// writer wrote: a load gives at most ten entries with ids of their own;
// pairs that read whole hold the count the index promised; the entries
// from behind the limit that take the places of damaged ones are whole
// and new; and what is kept comes back unchanged from the store's save.
#include "HistorySample.h"
#include "platform/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace tidwick;

namespace {

constexpr qsizetype limit = 10;

// The store's folder with the sample's pairs files (links to one copy, so
// their inode and time are the ones the seeds name) and `index`.
QString storeWith(const QByteArray &index)
{
    static const QString sample = [] {
        const QString folder = fuzzing::emptyScratchFolder(QStringLiteral("sample"));
        fuzzing::writeSampleHistory(folder);
        return folder;
    }();
    const QString folder = fuzzing::emptyScratchFolder(QStringLiteral("store"));
    for (const QString &name : QDir(sample).entryList({QStringLiteral("*.pairs")}, QDir::Files))
        ::link(QFile::encodeName(sample + QLatin1Char('/') + name).constData(),
               QFile::encodeName(folder + QLatin1Char('/') + name).constData());
    QFile file(folder + QStringLiteral("/index.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(index) != index.size())
        std::abort();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = storeWith(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    HistoryStore store(folder);
    const std::optional<QList<HistoryEntry>> loaded = store.load(limit);
    if (!loaded || loaded->size() > limit)
        std::abort();
    QSet<QUuid> ids;
    QList<HistoryEntry> kept;
    for (const HistoryEntry &entry : *loaded) {
        if (ids.contains(entry.id))
            std::abort();
        ids.insert(entry.id);
        const qsizetype promised = entry.trashed.count();
        if (entry.trashed.size() != promised && !entry.trashed.isDamaged())
            std::abort();
        if (!entry.trashed.isDamaged())
            kept.append(entry);
    }
    const QList<HistoryEntry> behind = store.entriesBehind(ids, limit - kept.size());
    for (const HistoryEntry &entry : behind) {
        if (ids.contains(entry.id) || !entry.trashed.isRead() || entry.trashed.isDamaged())
            std::abort();
        ids.insert(entry.id);
    }
    kept += behind;
    if (kept.size() > limit)
        std::abort();
    std::optional<bool> saved;
    store.save(kept, [&saved](bool written) { saved = written; });
    store.flush();
    if (saved != true || HistoryStore(folder).load(limit) != std::optional(kept))
        std::abort();
    return 0;
}
