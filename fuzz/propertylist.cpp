// Any bytes as a property list: the reader answers with a tree or nothing,
// and what it read can be written and read again.
#include "platform/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy, as a file read gives: QByteArray keeps a NUL after its end.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QVariant> value = tidwick::parsePropertyList(bytes);
    if (value) {
        tidwick::parsePropertyList(tidwick::toXmlPropertyList(*value));
        tidwick::parsePropertyList(tidwick::toBinaryPropertyList(*value));
    }
    return 0;
}
