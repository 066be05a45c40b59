/*
 * Builds the sentences shown when the desktop could not open the Trash, show an item or open a
 * file; each names the item and the folder it is in, relative to home. Revealing and opening share
 * nothingCould and differ only in the verb.
 */
#include "state/OpenProblems.h"

#include "platform/FileInfo.h"

#include <QDir>

namespace tidwick {
namespace {

// The folder is everything before the last slash of the cleaned path. A slash at index 0, or no
// slash at all, gives "/". For example, "/Users/a/x.txt" with home "/Users/a" yields the
// home-folder sentence.
QString whereItIs(const QString &path, const QString &home)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : clean.left(slash);
    if (folder == QDir::cleanPath(home))
        return QStringLiteral("It is in your home folder.");
    return QStringLiteral("It is in the folder %1.").arg(abbreviatedPath(folder, home));
}

QString nothingCould(const QString &verb, const QString &path, const QString &home)
{
    const QString name = fileName(QDir::cleanPath(path));
    // A cleaned path with no file name, such as "/", is named whole instead, with no second
    // sentence.
    if (name.isEmpty())
        return QStringLiteral("Nothing could %1 %2.").arg(verb, abbreviatedPath(QDir::cleanPath(path), home));
    return QStringLiteral("Nothing could %1 %2. %3").arg(verb, name, whereItIs(path, home));
}

} // namespace

QString trashOpenProblem(const QString &trashFolder, const QString &home)
{
    // An empty trashFolder means its location is unknown, so only the first sentence is given.
    if (trashFolder.isEmpty())
        return QStringLiteral("Nothing could open the Trash.");
    return QStringLiteral("Nothing could open the Trash. It is the folder %1.")
        .arg(abbreviatedPath(QDir::cleanPath(trashFolder), home));
}

QString revealProblem(const QString &path, const QString &home)
{
    return nothingCould(QStringLiteral("show"), path, home);
}

QString fileOpenProblem(const QString &path, const QString &home)
{
    return nothingCould(QStringLiteral("open"), path, home);
}

} // namespace tidwick
