#pragma once

#include "model/IgnoreList.h"
#include "model/LargeFile.h"
#include "scan/LargeFiles.h"

namespace tidwick {

class WorkPool;

// The parallel walk behind findLargeFiles over a readable folder `root`
// (standardized); findings come back in depth-first listing order.
QList<LargeFile> walkLargeFiles(const QString &root, const IgnoreList &ignore,
                                const LargeFileContext &context, WorkPool &pool);

} // namespace tidwick
