#include "state/IgnoreRules.h"

#include "model/IgnoreList.h"
#include "model/Places.h"

#include <QUrl>

namespace tidwick {

QString pickedFolderPath(const QString &urlOrPath)
{
    const QString path = urlOrPath.startsWith(QLatin1String("file:")) ? QUrl(urlOrPath).toLocalFile()
                                                                        : urlOrPath;
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    return standardizedPath(path);
}

QStringList withAddedFolders(const QStringList &current, const QStringList &picked)
{
    QStringList folders = current;
    for (const QString &choice : picked) {
        const QString path = pickedFolderPath(choice);
        if (path.isEmpty())
            continue;
        if (std::any_of(folders.begin(), folders.end(),
                        [&](const QString &entry) { return isAtOrBelow(path, entry); }))
            continue;
        folders.removeIf([&](const QString &entry) { return isAtOrBelow(standardizedPath(entry), path); });
        folders.append(path);
    }
    return folders;
}

} // namespace tidwick
