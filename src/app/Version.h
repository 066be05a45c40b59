#pragma once

#include <QList>
#include <QStringView>
#include <optional>

namespace tidwick {

// A version as numbers separated by dots ("1.10.2"): at least one number, at
// most eight, each of one to nine digits. Anything else (blanks, letters, a
// sign, an empty part) is malformed and reads as absent.
std::optional<QList<int>> parseVersion(QStringView text);

// Compares two versions number by number, so "1.10" is newer than "1.9";
// missing numbers count as 0 ("1.2" equals "1.2.0"). Absent when either is
// malformed. Negative when `a` is older, 0 when equal, positive when newer.
std::optional<int> compareVersions(QStringView a, QStringView b);

} // namespace tidwick
