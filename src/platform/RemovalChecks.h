#pragma once

#include "model/IgnoreList.h"
#include "platform/FolderLookup.h"
#include "platform/MountTable.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>

namespace tidwick {

class OpenedTarget;

// The folders the user asked Tidwick to ignore, each by its path, by
// where it really is (links and ".." resolved by the kernel), and by which
// folder it is (device and inode), so that one ignored folder reached by
// another path (a bind mount, a second mount, a link) is known for itself.
// Made on the removal's thread: the lookups read the disk, and wait on a
// file system that stopped answering no longer than `grace`; a folder that
// didn't answer leaves every target's relation to it unknown. Each is also
// known by its place within its file system, as the mount table read then
// gives it: a folder that is a bind mount (or lies inside one) is held by
// the folders above its source.
class IgnoredFolders
{
public:
    IgnoredFolders() = default;
    // `folders`: absolute paths, each the folder an entry means (see
    // meantFolder), ".." left for the file system.
    explicit IgnoredFolders(const QStringList &folders, std::chrono::milliseconds grace = folderLookupGrace);

    bool isEmpty() const { return m_list.isEmpty(); }
    // Whether `path` is an ignored folder or lies inside one, by its text.
    bool covers(const QString &path) const;
    // Whether the object `identity`, lying in the folders `heldBy`, is an
    // ignored folder or lies inside one.
    bool covers(const FileIdentity &identity, const QList<FileIdentity> &heldBy) const;
    // Whether an ignored folder lies strictly inside `path`, by its text.
    bool liesInside(const QString &path) const;
    // Whether an ignored folder lies strictly inside the folder `identity`.
    bool liesInside(const FileIdentity &identity) const { return m_holders.contains(identity); }
    // Whether an ignored folder is, within its file system, the folder at
    // `realPath` (a path without links) or lies inside it, by where
    // `mounts` places that folder.
    bool liesInside(const QString &realPath, const MountTable &mounts) const;
    bool hasIdentities() const { return m_hasIdentities; }
    // Whether some ignored folder didn't answer.
    bool hasUnanswered() const { return m_unanswered; }

private:
    void addPlaceHolders(std::optional<FileSystemPlace> place);

    IgnoreList m_list;
    QSet<QString> m_pathHolders;  // every folder above an ignored one, by its text
    QSet<FileIdentity> m_holders;  // every folder above an ignored one
    std::set<FileSystemPlace> m_placeHolders;  // each ignored folder's place and every one above it
    bool m_hasIdentities = false;
    bool m_unanswered = false;
};

// Why an opened target stays where it is, as the sentence the user reads;
// none when it may go. Asked right before it is moved or deleted, by where
// it really is (its opened parent, links resolved, plus its name), by the
// folders it lies in (device and inode) and by its path: inside an ignored
// folder, holding one, unknown because an ignored folder didn't answer, or
// a folder when nobody can tell what is mounted inside it (`mounts` none)
// or something is.
std::optional<QString> leftAloneReason(const OpenedTarget &target, const std::optional<MountTable> &mounts,
                                       const IgnoredFolders &ignored, bool toTrash);

// Whether a removal's sentence tells why Tidwick left something alone on
// purpose (a mount, an ignored folder, an unreadable mount table, a record
// that couldn't be written), rather than an error it met.
bool isLeftAloneSentence(const QString &sentence);

// The real path of the deepest folder of `path` that exists (links
// followed), with the rest of `path` appended.
QString resolvedPath(const QString &path);

// The reasons, each ending a removal's sentence (see removalErrorText).
QString changedReason();
QString mountedThereReason();
QString mountedInsideReason();
QString noMountTableReason();
QString unrecordedReason();
QString holdsTrashReason();
QString holdsItsLinkReason();

} // namespace tidwick
