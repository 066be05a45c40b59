/*
 * Decides whether a removal target must be left alone, and supplies the sentences that say why.
 * IgnoredFolders is built once from the ignore list: it looks up each absolute folder and keeps
 * path, identity and file-system-place forms of each folder and of the folders above it. That lets
 * leftAloneReason tell both a target lying inside an ignored folder and a folder holding one.
 * Ignore checks come before mount checks, and isLeftAloneSentence recognizes a finished sentence
 * by its ending.
 */
#include "platform/RemovalChecks.h"

#include "platform/FileInfo.h"
#include "platform/FolderLookup.h"
#include "platform/RemovalTarget.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QFile>
#include <algorithm>

namespace tidwick {

namespace {

// What follows the quoted name in the ignore list's sentences.
const QString insideIgnored =
    QStringLiteral("\u201D was left alone: it is inside a folder you asked Tidwick to ignore.");
const QString holdsIgnored =
    QStringLiteral("\u201D was left alone: a folder you asked Tidwick to ignore is inside it.");
const QString unansweredIgnored =
    QStringLiteral("\u201D was left alone: a folder you asked Tidwick to ignore didn\u2019t answer, so Tidwick "
                   "couldn\u2019t tell whether this is inside it.");

// Puts fileName(path) after an opening curly quote, and each tail begins with the matching closing
// quote.
QString ignoredText(const QString &path, const QString &tail)
{
    return QStringLiteral("\u201C") + fileName(path) + tail;
}

// What the ignore list says of the target, by its real place, by its path,
// by the folders it lies in and by its place within its file system.
std::optional<QString> ignoredReason(const OpenedTarget &target, const std::optional<MountTable> &mounts,
                                     const IgnoredFolders &ignored)
{
    // With an empty list, no check below can match.
    if (ignored.isEmpty())
        return std::nullopt;
    // The target is judged by the place its resolved parent leads to as well as by the path it was
    // given, so reaching it through a link does not get it past the list.
    const QString real = joinedPath(target.realParent(), QFile::decodeName(target.name()));
    if (ignored.covers(real) || ignored.covers(target.path()))
        return ignoredText(target.path(), insideIgnored);
    const FileIdentity identity = identityOf(target.status());
    // Comparing by identity together with the folders holding the target catches an ignored folder
    // that is reached under another path.
    if (ignored.hasIdentities()
        && ignored.covers(identity, holdingFolders(target.parentFd(), parentFolder(target.path()))))
        return ignoredText(target.path(), insideIgnored);
    // Taking a folder takes all it holds, the source of a bind mount too.
    if (S_ISDIR(target.status().st_mode)
        && (ignored.liesInside(real) || ignored.liesInside(target.path()) || ignored.liesInside(identity)
            || (mounts && ignored.liesInside(real, *mounts))))
        return ignoredText(target.path(), holdsIgnored);
    // Where an ignored folder is can't be told: anything may be in it.
    if (ignored.hasUnanswered())
        return ignoredText(target.path(), unansweredIgnored);
    return std::nullopt;
}

} // namespace

// Climbs until some prefix resolves, then puts the unresolved rest back on. If "/a/b/c" does not
// exist and realPath("/a/b") is "/x", the result is "/x/c". If nothing resolves before "/", the
// path comes back unchanged.
QString resolvedPath(const QString &path)
{
    QString existing = path;
    QString rest;
    while (existing != QLatin1String("/")) {
        if (const auto real = realPath(existing))
            return rest.isEmpty() ? *real : joinedPath(*real, rest);
        rest = rest.isEmpty() ? fileName(existing) : fileName(existing) + QLatin1Char('/') + rest;
        existing = parentFolder(existing);
    }
    return path;
}

IgnoredFolders::IgnoredFolders(const QStringList &folders, std::chrono::milliseconds grace)
{
    // Relative entries are dropped. looks lines up with absolute by index, and the mount table is
    // read only when there is a folder to place.
    QStringList absolute;
    for (const QString &folder : folders)
        if (folder.startsWith(QLatin1Char('/')))
            absolute.append(folder);
    const QList<FolderLook> looks = lookUpFolders(absolute, grace);
    const std::optional<MountTable> mounts = absolute.isEmpty() ? std::nullopt : currentMounts();
    QHash<QString, IgnoredPlace> places;
    for (qsizetype i = 0; i < absolute.size(); ++i) {
        const FolderLook &look = looks.at(i);
        m_unanswered = m_unanswered || look.answer == FolderLook::Answer::unanswered;
        places.insert(absolute.at(i), {look.realPath, look.identity});
        m_hasIdentities = m_hasIdentities || look.identity.has_value();
        for (const FileIdentity &above : look.above)
            m_holders.insert(above);
        if (mounts && !look.realPath.isEmpty())
            addPlaceHolders(mounts->placeOf(QFile::encodeName(look.realPath).toStdString()));
    }
    m_list = IgnoreList(absolute, QString(), places);
    for (const QString &folder : m_list.folders())
        for (QString above = folderAbove(folder); !above.isEmpty() && !m_pathHolders.contains(above);
             above = folderAbove(above))
            m_pathHolders.insert(above);
}

void IgnoredFolders::addPlaceHolders(std::optional<FileSystemPlace> place)
{
    if (!place)
        return;
    for (;;) {
        m_placeHolders.insert(*place);
        const std::size_t slash = place->path.find_last_of('/');
        if (slash == std::string::npos || place->path == "/")
            return;
        // Inserts the place and each shorter prefix of its path within the same file system.
        // "/x/y" gives "/x/y", "/x" and "/", and the max with 1 keeps "/" when the slash is at
        // index 0.
        place->path.resize(std::max<std::size_t>(slash, 1));
    }
}

bool IgnoredFolders::liesInside(const QString &realPath, const MountTable &mounts) const
{
    if (m_placeHolders.empty())
        return false;
    const auto place = mounts.placeOf(QFile::encodeName(realPath).toStdString());
    // A match means the folder is an ignored place or holds one in the same file system, so a
    // bind-mounted source is caught as well.
    return place && m_placeHolders.contains(*place);
}

bool IgnoredFolders::covers(const QString &path) const
{
    return m_list.contains(path);
}

bool IgnoredFolders::covers(const FileIdentity &identity, const QList<FileIdentity> &heldBy) const
{
    return m_list.containsObject(identity, heldBy);
}

bool IgnoredFolders::liesInside(const QString &path) const
{
    // Paths are standardized before the lookup.
    return m_pathHolders.contains(standardizedPath(path));
}

std::optional<QString> leftAloneReason(const OpenedTarget &target, const std::optional<MountTable> &mounts,
                                       const IgnoredFolders &ignored, bool toTrash)
{
    if (auto reason = ignoredReason(target, mounts, ignored))
        return reason;
    if (!S_ISDIR(target.status().st_mode))
        return std::nullopt;  // nothing can be mounted below a file or a link
    if (!mounts)
        return removalErrorText(target.path(), noMountTableReason(), toTrash);
    return mountInsideRefusal(target, *mounts, toTrash);
}

QString changedReason()
{
    return QStringLiteral("It changed after the scan, so it was left alone");
}

QString mountedThereReason()
{
    return QStringLiteral("A file system is mounted there, so it was left alone");
}

QString mountedInsideReason()
{
    return QStringLiteral("A file system is mounted inside it, so it was left alone");
}

QString noMountTableReason()
{
    return QStringLiteral("Tidwick couldn\u2019t read which file systems are mounted, so it left this folder alone");
}

QString unrecordedReason()
{
    return QStringLiteral("Tidwick couldn\u2019t write down where things go in the Trash, so it stopped before "
                          "moving more");
}

QString holdsTrashReason()
{
    return QStringLiteral("The Trash is inside it, so it was left alone");
}

QString holdsItsLinkReason()
{
    return QStringLiteral("The link that leads to it is inside it, so it was left alone");
}

bool isLeftAloneSentence(const QString &sentence)
{
    // The reason ends the sentence; the name it quotes comes before it.
    for (const QString &reason : {changedReason(), mountedThereReason(), mountedInsideReason(),
                                  noMountTableReason(), unrecordedReason(), holdsTrashReason(),
                                  holdsItsLinkReason()})
        if (sentence.endsWith(QStringLiteral(". ") + reason + QLatin1Char('.')))
            return true;
    return sentence.endsWith(insideIgnored) || sentence.endsWith(holdsIgnored)
           || sentence.endsWith(unansweredIgnored);
}

} // namespace tidwick
