// Any bytes as a stored "lastDiskUsage": decoding answers a value or nothing,
// the bar's slices follow from any value decoded, and a decoded value comes
// back unchanged from its own encoding.
#include "model/DiskUsage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<tidwick::DiskUsage> usage = tidwick::decodeDiskUsage(json);
    if (!usage)
        return 0;
    for (const tidwick::DiskUsage::Slice &slice : usage->slices())
        if (slice.bytes < 0)
            std::abort();
    if (tidwick::decodeDiskUsage(tidwick::encodeDiskUsage(*usage)) != usage)
        std::abort();
    return 0;
}
