#pragma once

#include "model/Enums.h"
#include "platform/Environment.h"

#include <QStringList>
#include <functional>

namespace tidwick {

// The files only a program with Full Disk Access can open, in probe order.
QStringList fullDiskAccessProbePaths(const Environment &env);

// Tries to open a path read-only and closes it again: 0 when it opened,
// otherwise the errno of the failure.
using ProbeOpen = std::function<int(const QString &path)>;

// Opens without blocking and without becoming a controlling terminal, so a
// FIFO or a device at a probe path cannot hang the probe.
int openForProbe(const QString &path);

// Granted when a probe path opens; denied at the first EPERM or EACCES; a
// missing file proves nothing, so the next path is tried; denied when none
// is left.
PermissionStatus probeFullDiskAccess(const Environment &env, const ProbeOpen &open = openForProbe);

// What the app goes by. Linux has no such gate, so there it is always
// granted; elsewhere it is the probe's answer.
PermissionStatus fullDiskAccessStatus(const Environment &env);

} // namespace tidwick
