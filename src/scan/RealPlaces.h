#pragma once

#include "model/CleanupItem.h"
#include "model/InstalledApp.h"
#include "model/LargeFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// Where things really are, as a removal finds them: a folder is looked up
// as a path, links on the way followed, and named as the kernel knows it.
// Every call here touches the disk: off the main thread only.

// Real places of paths (a path's folder resolved, plus its name) and the
// folders that hold them (device and inode), each distinct folder looked
// up once.
class RealPlaces
{
public:
    // Empty when the folder cannot be opened.
    QString of(const QString &path);
    // The folders `path` lies in, up to the root, where it really is and
    // along its path (see holdingFolders); empty when its folder cannot be
    // opened.
    QList<FileIdentity> heldBy(const QString &path);

private:
    struct Folder {
        QString real;
        QList<FileIdentity> holding;
    };
    const Folder &folderOf(const QString &folder);

    QHash<QString, Folder> m_folders;
};

// The findings with the real place of every part, file or application part
// filled in, and the folders that hold it.
QList<CleanupItem> withRealPlaces(QList<CleanupItem> items);
QList<DevSection> withRealPlaces(QList<DevSection> sections);
QList<LargeFile> withRealPlaces(QList<LargeFile> files);
std::optional<InstalledApp> withRealPlaces(std::optional<InstalledApp> app);

} // namespace tidwick
