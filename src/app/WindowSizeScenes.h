#pragma once

#include "app/Scenes.h"
#include "model/Enums.h"

#include <QSize>
#include <optional>
#include <utility>
#include <vector>

namespace tidwick {

// The main window's two sizes the pictures and the layout tests hold it
// at, each with its scenes' prefix: its own minimum (an empty size) and
// 1600 x 1000 points.
const std::vector<std::pair<QString, QSize>> &mainWindowSizes();

// The main window on `page` (after the onboarding; none shows the first
// run) at `size`, an empty size standing for the window's minimum.
QQuickWindow *showMainSized(SceneContext &context, std::optional<SidebarItem> page, QSize size);

// The main window on each of its screens (and the first run) at the
// smallest size it allows ("small-…") and at 1600 x 1000 points
// ("large-…"), with the storage map also six folders deep: pictures of
// what must fit at either end. Returns `scenes` with those after them.
std::vector<Scene> withWindowSizeScenes(std::vector<Scene> scenes);

} // namespace tidwick
