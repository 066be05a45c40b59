#pragma once

#include "model/IgnoreList.h"
#include "model/LargeFile.h"
#include "scan/LargeFiles.h"

#include <string_view>
#include <sys/stat.h>

namespace tidwick {

struct WalkSetup;

// The values of an item from its lstat, executability aside.
LargeFileValues largeFileValues(const struct stat &st, std::string_view name);

// The parallel walk behind findLargeFiles over a readable folder `root`
// (standardized); findings come back in depth-first listing order.
QList<LargeFile> walkLargeFiles(const QString &root, const IgnoreList &ignore,
                                const LargeFileContext &context, const WalkSetup &setup);

} // namespace tidwick
