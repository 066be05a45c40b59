#pragma once

#include "platform/MountTable.h"
#include "scan/MountTable.h"

#include <QList>
#include <memory>

namespace tidwick {

// The mount table in the two forms the walks and the part lookups use.
struct MountSnapshot {
    MountTable points;
    QList<MountPoint> table;
};

// The mount table of this process as last read. It is read again only when
// the kernel reports a change to /proc/self/mountinfo (a poll event on the
// open file), so the many walks of one scan share one reading. A change of
// mount namespace is noticed at the first reading and at each one after a
// change: a process that enters another namespace does so before it walks.
std::shared_ptr<const MountSnapshot> currentMounts();

} // namespace tidwick
