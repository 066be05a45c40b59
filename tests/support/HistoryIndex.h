#pragma once

#include <QJsonArray>
#include <QString>
#include <functional>

namespace tidwick::testing {

// Rewrites the entries of the history index in `folder` as `change` makes
// them, as a hand that crafts the file would.
void changeHistoryIndex(const QString &folder, const std::function<void(QJsonArray &)> &change);

} // namespace tidwick::testing
