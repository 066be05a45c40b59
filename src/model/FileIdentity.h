#pragma once

#include <QHashFunctions>
#include <QtGlobal>

namespace tidwick {

// The file-system object a path named when a scanner found it: its device
// and inode. A removal acts only on that same object, so a path that now
// leads elsewhere (a folder swapped for a link) is left alone. Kept in
// memory only: the numbers mean nothing after the object is gone.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileIdentity &) const = default;
};

inline size_t qHash(const FileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}

} // namespace tidwick
