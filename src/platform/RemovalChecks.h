#pragma once

#include "model/IgnoreList.h"
#include "platform/MountTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

class OpenedTarget;

// The folders the user asked Tidwick to ignore, each both as written and
// as its real path (links followed), so that an ignored ~/Projects that
// is a link to /data/Projects covers /data/Projects too. Made on the
// removal's thread: resolving reads the disk.
class IgnoredFolders
{
public:
    IgnoredFolders() = default;
    explicit IgnoredFolders(const QStringList &written);

    bool isEmpty() const { return m_folders.isEmpty(); }
    // Whether `path` is an ignored folder or lies inside one.
    bool covers(const QString &path) const;
    // Whether an ignored folder lies strictly inside `path`.
    bool liesInside(const QString &path) const;

private:
    IgnoreList m_folders;
};

// Why an opened target stays where it is, as the sentence the user reads;
// none when it may go. Asked right before it is moved or deleted, by where
// it really is (its opened parent, links resolved, plus its name) as well
// as by its path: inside an ignored folder, holding one, or a folder when
// nobody can tell what is mounted inside it (`mounts` none) or something is.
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
QString mountedThereReason();
QString mountedInsideReason();
QString noMountTableReason();
QString unrecordedReason();
QString holdsTrashReason();
QString holdsItsLinkReason();

} // namespace tidwick
