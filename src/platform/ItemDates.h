#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidwick {

// What the desktop's search index knows about when an item was used and
// when it arrived. Linux keeps no such index, so there is never an item.
struct UsageMetadata {
    std::optional<QDateTime> lastUsed;
    std::optional<QDateTime> dateAdded;
};
std::optional<UsageMetadata> usageMetadata(const QString &path);

// When the item came into being, where the file system records it (birth
// time); links are not followed.
std::optional<QDateTime> creationDate(const QString &path);

} // namespace tidwick
