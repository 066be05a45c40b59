#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QList>
#include <stop_token>

namespace tidwick {

// The developer sections in their fixed order ("dd", "sim", "arc", "pkg",
// "dock"), each only when it found something. The five producers run at
// once; the call returns when all of them have ended.
QList<DevSection> developerSections(const Environment &env, std::stop_token stop = {});

} // namespace tidwick
