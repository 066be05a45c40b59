#pragma once

#include "scan/StorageScanner.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tidwick {

// Which children of a folder the map shows. `bytesOf(i)` gives a child's
// size, or nothing for a child that does not count at all; a child that
// counts but cannot be shown (`shown(i)` false) goes to the rest.
struct Folding {
    qint64 total = 0;
    std::vector<std::size_t> retained;  // largest first, ties in gathered order
    qint64 rest = 0;
};

template <typename BytesOf, typename Shown>
Folding foldSizes(std::size_t count, BytesOf bytesOf, Shown shown)
{
    Folding folding;
    for (std::size_t i = 0; i < count; ++i)
        folding.total += bytesOf(i).value_or(0);
    if (folding.total <= storageLeafLimit)
        return folding;
    // Only children of at least 1 % can stay, so at most about a hundred
    // need sorting however many the folder holds.
    const auto threshold = std::max<qint64>(qint64(double(folding.total) * 0.01), 1);
    for (std::size_t i = 0; i < count; ++i)
        if (bytesOf(i).value_or(0) >= threshold && shown(i))
            folding.retained.push_back(i);
    std::stable_sort(folding.retained.begin(), folding.retained.end(),
                     [&](std::size_t a, std::size_t b) { return *bytesOf(a) > *bytesOf(b); });
    if (folding.retained.size() > std::size_t(storageMaxChildren))
        folding.retained.resize(storageMaxChildren);
    qint64 kept = 0;
    for (std::size_t i : folding.retained)
        kept += *bytesOf(i);
    folding.rest = folding.retained.empty() ? 0 : folding.total - kept;
    return folding;
}

template <typename BytesOf> Folding foldSizes(std::size_t count, BytesOf bytesOf)
{
    return foldSizes(count, bytesOf, [](std::size_t) { return true; });
}

// The "Other items" node after the retained children, when anything is left.
void appendRest(QList<StorageNode> &children, qint64 rest);

} // namespace tidwick
