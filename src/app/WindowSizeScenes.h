#pragma once

#include "app/Scenes.h"

namespace tidwick {

// The main window on each of its screens (and the first run) at the
// smallest size it allows ("small-…") and at 1600 x 1000 points
// ("large-…"), with the storage map also six folders deep: pictures of
// what must fit at either end. Returns `scenes` with those after them.
std::vector<Scene> withWindowSizeScenes(std::vector<Scene> scenes);

} // namespace tidwick
