/*
 * The plain functions behind the `Format` singleton: a volume's used share, decimal gigabyte text,
 * the main window's title for each page, and a key sequence in the platform's own menu text.
 */
#include "app/Formatting.h"

#include "model/Formatters.h"

#include <QKeySequence>
#include <algorithm>
#include <cmath>

namespace tidwick {

double usedShare(double totalBytes, double freeBytes)
{
    // Written as a negated comparison so a NaN total also fails; a total of 500 with 125 free
    // gives 0.75, and a free count above the total is clamped to 0.
    if (!(totalBytes >= 1) || !std::isfinite(totalBytes) || !std::isfinite(freeBytes))
        return 0;
    return std::clamp((totalBytes - freeBytes) / totalBytes, 0.0, 1.0);
}

QString gigabytesOfBytes(double bytes)
{
    // Decimal units: 1e9 bytes to a gigabyte.
    return gigabytesText(bytes / 1e9);
}

QString mainWindowTitle(SidebarItem page, bool hasOnboarded)
{
    if (!hasOnboarded)
        return QStringLiteral("Tidwick");
    switch (page) {
    case SidebarItem::overview:
        return QStringLiteral("Overview");
    case SidebarItem::sweep:
        return QStringLiteral("Sweep");
    case SidebarItem::developer:
        return QStringLiteral("Developer");
    // These two screens hide the window's title and carry their name in
    // their own header row, which takes its place.
    case SidebarItem::uninstaller:
        return QStringLiteral("Uninstaller");
    case SidebarItem::large:
        return QStringLiteral("Large & Old Files");
    case SidebarItem::storage:
        return QStringLiteral("Storage Map");
    case SidebarItem::settings:
        return QStringLiteral("Settings");
    }
    // Reached only for a value outside the enumerators, such as an int from QML cast to
    // SidebarItem.
    return QStringLiteral("Tidwick");
}

QString shortcutText(const QVariant &sequence)
{
    QKeySequence keys;
    // A value of any other type that does not convert to int leaves the sequence empty, and the
    // text empty.
    if (sequence.typeId() == QMetaType::QKeySequence)
        keys = sequence.value<QKeySequence>();
    else if (sequence.typeId() == QMetaType::QString)
        keys = QKeySequence(sequence.toString());
    else if (sequence.canConvert<int>())
        keys = QKeySequence(QKeySequence::StandardKey(sequence.toInt()));
    return keys.toString(QKeySequence::NativeText);
}

} // namespace tidwick
