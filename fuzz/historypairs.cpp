// Any bytes as one entry's pairs file. Read whole, pairs that parse are in
// strictly ascending order, found where they are, and come back as the
// same bytes; read lazily through the store under an index that promises
// as many pairs as the file holds (or some it doesn't), the entry reads as
// exactly those pairs, or as damaged with its file set aside; and pairs in
// any order (a journal's) always give an ordered map.
#include "HistorySample.h"
#include "model/TrashMap.h"
#include "platform/HistoryFiles.h"
#include "platform/HistoryStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

using namespace tidwick;

namespace {

const QString entryId = QStringLiteral("6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D");
const QString fileName = entryId + QStringLiteral(".1.pairs");

void checkOrdered(const TrashMap &map)
{
    for (qsizetype i = 0; i < map.size(); ++i) {
        const QByteArrayView key = map.keyBytes(i);
        if (map.indexOfKey(key) != i)
            std::abort();
        if (i > 0 && !(std::string_view(map.keyBytes(i - 1).data(), size_t(map.keyBytes(i - 1).size()))
                       < std::string_view(key.data(), size_t(key.size()))))
            std::abort();
    }
    const std::optional<TrashMap> again = TrashMap::fromBytes(map.bytes().toByteArray());
    if (!again || *again != map)
        std::abort();
    bool anyTrashPath = false;
    for (qsizetype i = 0; i < map.size(); ++i)
        anyTrashPath = anyTrashPath || !map.valueBytes(i).isEmpty();
    if (map.hasTrashPaths() != anyTrashPath
        || map.withTrashPathsCleared(std::make_shared<const TrashPathSet>(map)).hasTrashPaths())
        std::abort();
}

// The pairs as the store reads them when first asked for, under an index
// entry that promises `count` of them.
TrashMap readThroughStore(const QString &folder, const QByteArray &bytes, qsizetype count, bool &setAside)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    QFile file(path);
    struct stat st;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fstat(file.handle(), &st) != 0)
        std::abort();
    file.close();
    const QJsonObject entry{{QStringLiteral("id"), entryId},
                            {QStringLiteral("date"), 800'000'000.5},
                            {QStringLiteral("summary"), QStringLiteral("fuzzed")},
                            {QStringLiteral("restored"), false},
                            {QStringLiteral("count"), double(count)},
                            {QStringLiteral("pairs"), fileName},
                            {QStringLiteral("bytes"), double(bytes.size())},
                            {QStringLiteral("modified"), modifiedText(st)}};
    QFile index(folder + QStringLiteral("/index.json"));
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("entries"), QJsonArray{entry}}}).toJson();
    if (!index.open(QIODevice::WriteOnly) || index.write(json) != json.size())
        std::abort();
    index.close();
    HistoryStore store(folder);
    const std::optional<QList<HistoryEntry>> loaded = store.load(10);
    if (!loaded || loaded->size() > 1)
        std::abort();
    TrashMap pairs = loaded->isEmpty() ? TrashMap() : loaded->first().trashed;
    pairs.size();
    store.flush();
    setAside = QFile::exists(path + historyAsideSuffix);
    if (loaded->isEmpty() && !setAside)
        std::abort();  // refused at load: kept aside, never read
    return loaded->isEmpty() ? TrashMap::deferred(count, true, [] { return std::nullopt; }) : pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkOrdered(TrashMap::fromUnorderedBytes(bytes));
    const bool marked = bytes.startsWith(historyPairsMagic);
    const std::optional<TrashMap> whole =
        marked ? TrashMap::fromBytes(bytes.mid(historyPairsMagic.size())) : std::nullopt;
    if (whole) {
        checkOrdered(*whole);
        if (whole->bytes() != bytes.mid(historyPairsMagic.size()))
            std::abort();
    }
    // As many as the file holds when it parses, else a count it may or may not hold.
    const qsizetype count = whole && !whole->isEmpty() ? whole->size() : 1 + qsizetype(size % 3);
    bool setAside = false;
    const TrashMap lazy = readThroughStore(fuzzing::emptyScratchFolder(QStringLiteral("store")), bytes, count, setAside);
    lazy.size();
    const bool holds = whole && whole->size() == count;
    const bool sound = holds ? !lazy.isDamaged() && lazy == *whole && !setAside : lazy.isDamaged() && setAside;
    if (!sound)
        std::abort();
    return 0;
}
