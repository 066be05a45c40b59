/*
 * Uses the removal's around-move hook so that the first time the watched folder is reported moved,
 * a tmpfs is mounted at "sub" inside its copy in the Trash and a new file is written at the
 * folder's old path. The mount sits in a shared pointer captured by the hook, so happened() sees
 * what the hook made.
 */
#include "statesupport/MountRace.h"

#include "platform/FileInfo.h"

#include <QFile>

namespace tidwick::testing {

MountRace::MountRace(RecordingFileRemoval &removal, const QString &folder, const QString &trashFiles)
    : m_removal(removal), m_folder(folder), m_mount(std::make_shared<std::unique_ptr<TmpfsMount>>())
{
    const QString inTrash = trashFiles + QLatin1Char('/') + fileName(folder);
    removal.setAroundMove([mount = m_mount, folder, inTrash](const QString &path, bool moved) {
        // Acts once: other paths, failed moves and any move after the mount exists are ignored.
        if (!moved || path != folder || *mount)
            return;
        *mount = std::make_unique<TmpfsMount>(inTrash + QStringLiteral("/sub"));
        // Something new at the old place means the folder has nowhere to go back to.
        QFile made(folder);
        if (made.open(QIODevice::WriteOnly))
            made.write("made again");
    });
}

MountRace::~MountRace()
{
    // Later moves through the same removal no longer mount or write anything.
    m_removal.setAroundMove({});
}

QString MountRace::warning() const
{
    return QStringLiteral("\u201C%1\u201D went to the Trash with a file system mounted inside it and couldn\u2019t "
                          "be moved back. Put it back before emptying the Trash.")
        .arg(fileName(m_folder));
}

bool MountRace::happened() const
{
    // Needs both that the hook ran and that the mount is still in place.
    return *m_mount && (*m_mount)->isMounted();
}

} // namespace tidwick::testing
