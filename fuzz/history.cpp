// Any bytes as a stored "sweepHistory": decoding answers entries or nothing,
// every decoded date can be labelled, and decoded entries come back
// unchanged from their own encoding.
#include "model/HistoryEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<tidwick::HistoryEntry>> entries = tidwick::decodeHistory(json);
    if (!entries)
        return 0;
    static const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    for (const tidwick::HistoryEntry &entry : *entries)
        if (!entry.date.isValid() || tidwick::historyDateText(entry, now).isEmpty())
            std::abort();
    if (tidwick::decodeHistory(tidwick::encodeHistory(*entries)) != entries)
        std::abort();
    return 0;
}
