/*
 * Parses dotted version strings into lists of ints and compares two of them. compareVersions runs
 * both through parseVersion, then walks the longer list, reading positions past the end of a list
 * as 0, and answers at the first number that differs.
 */
#include "app/Version.h"

namespace tidwick {
namespace {

constexpr qsizetype maxParts = 8;
constexpr qsizetype maxDigits = 9;  // every part fits an int

bool isDigits(QStringView part)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return false;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

std::optional<QList<int>> parseVersion(QStringView text)
{
    QList<int> numbers;
    for (const QStringView part : text.split(u'.')) {
        // The size check runs before appending, so a ninth part fails the whole text. An empty
        // text splits into one empty part and fails isDigits.
        if (!isDigits(part) || numbers.size() == maxParts)
            return std::nullopt;
        numbers.append(part.toInt());
    }
    return numbers;
}

std::optional<int> compareVersions(QStringView a, QStringView b)
{
    const auto left = parseVersion(a);
    const auto right = parseVersion(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const int x = left->value(i, 0);
        const int y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace tidwick
