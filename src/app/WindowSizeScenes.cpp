/*
 * Builds screenshot scenes that show the main window on each sidebar page, and on the first run,
 * at two sizes. The list of sizes is crossed with a table of pages, and each scene is named by the
 * size prefix plus the page name. A scene's action sets state, opens the main window through
 * WindowOpener and resizes it, descending into the storage map where asked.
 */
#include "app/WindowSizeScenes.h"

#include "app/StorageScenes.h"
#include "app/WindowOpener.h"
#include "state/AppState.h"

#include <QQuickWindow>
#include <optional>

namespace tidwick {

const std::vector<std::pair<QString, QSize>> &mainWindowSizes()
{
    // The list is a function-local static, built on the first call; the empty QSize makes
    // showMainSized use the window's minimum.
    static const std::vector<std::pair<QString, QSize>> sizes{{QStringLiteral("small-"), QSize()},
                                                              {QStringLiteral("large-"), QSize(1600, 1000)}};
    return sizes;
}

QQuickWindow *showMainSized(SceneContext &context, std::optional<SidebarItem> page, QSize size)
{
    if (page) {
        // Onboarding is marked done before the page is selected; a null page skips both steps.
        context.state.setHasOnboarded(true);
        context.state.setSelection(*page);
    }
    QQuickWindow *window = context.windows.open(QStringLiteral("main"));
    if (window)
        window->resize(size.isEmpty() ? window->minimumSize() : size);
    return window;
}

namespace {

struct Sized {
    const char *name;
    std::optional<SidebarItem> page;
    int storageLevels = 0;
    int fileMinMB = 0; // the sample's files are under the default minimum
};

} // namespace

std::vector<Scene> withWindowSizeScenes(std::vector<Scene> scenes)
{
    static const Sized sized[] = {
        {"onboarding", std::nullopt},
        {"overview", SidebarItem::overview},
        {"sweep", SidebarItem::sweep},
        {"developer", SidebarItem::developer},
        {"large-files", SidebarItem::large, 0, 100},
        {"storage", SidebarItem::storage},
        {"storage-deep", SidebarItem::storage, 6},
        {"uninstaller", SidebarItem::uninstaller},
        {"settings", SidebarItem::settings},
    };
    for (const auto &[prefix, size] : mainWindowSizes()) {
        for (const Sized &scene : sized) {
            auto show = [scene, size](SceneContext &context) {
                if (scene.fileMinMB > 0)
                    context.state.setFileMinMB(scene.fileMinMB);
                QQuickWindow *window = showMainSized(context, scene.page, size);
                if (window && scene.storageLevels > 0)
                    descendWhenMeasured(context.state, window, scene.storageLevels);
                return window;
            };
            // Two sizes times nine pages gives eighteen scenes, such as "large-storage-deep",
            // appended after the given ones.
            scenes.push_back({prefix + QLatin1String(scene.name), show, {}, 3000});
        }
    }
    return scenes;
}

} // namespace tidwick
