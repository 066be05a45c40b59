/*
 * Reads index.json in a folder, lets a callback edit its entries array, and writes the whole
 * object back, so other top-level keys are kept.
 */
#include "support/HistoryIndex.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidwick::testing {

void changeHistoryIndex(const QString &folder, const std::function<void(QJsonArray &)> &change)
{
    QFile file(folder + QStringLiteral("/index.json"));
    // When the index cannot be opened nothing is written and the callback never runs.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that is not a JSON object parses to an empty object, so the file is rewritten holding
    // only the entries the callback leaves.
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    change(entries);
    root.insert(QStringLiteral("entries"), entries);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(root).toJson());
}

} // namespace tidwick::testing
