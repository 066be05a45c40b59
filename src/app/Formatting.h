#pragma once

#include "model/DiskUsage.h"
#include "model/Enums.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace tidwick {

// The used share of a volume, 0 to 1; 0 when the total is below one byte.
double usedShare(double totalBytes, double freeBytes);

// A byte count as decimal gigabytes ("245.3 GB").
QString gigabytesOfBytes(double bytes);

// The main window's title while `page` shows: the page's own title, or the
// application's name while the first run's steps show instead.
QString mainWindowTitle(SidebarItem page, bool hasOnboarded);

// A key sequence (text in portable form, or a QKeySequence::StandardKey) as
// the platform writes it in menus: "Ctrl+R" here, "⌘R" on a Mac.
QString shortcutText(const QVariant &sequence);

// The shell's texts and figures for QML, as the singleton `Format`.
class Formatting : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The disk's used share and its free space in gigabytes.
    Q_INVOKABLE double diskUsedShare(const tidwick::DiskUsage &disk) const
    {
        return tidwick::usedShare(double(disk.totalBytes), double(disk.freeBytes));
    }
    Q_INVOKABLE QString diskFreeSpace(const tidwick::DiskUsage &disk) const
    {
        return tidwick::gigabytesOfBytes(double(disk.freeBytes));
    }
    Q_INVOKABLE QString shortcutText(const QVariant &sequence) const { return tidwick::shortcutText(sequence); }
    Q_INVOKABLE QString mainWindowTitle(int page, bool hasOnboarded) const
    {
        return tidwick::mainWindowTitle(SidebarItem(page), hasOnboarded);
    }
};

} // namespace tidwick
