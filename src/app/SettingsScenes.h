#pragma once

class QQuickWindow;

namespace tidwick {

struct SceneContext;

// The settings form as the screenshots show it, as wide as the main
// window's detail column and tall enough for every section: three ignored
// folders (one of them gone) and a history with a sweep in each put-back
// state, or only its top with the notification permission refused (the
// scene's stand-in answers that).
enum class SettingsScene { form, notificationsDenied };

QQuickWindow *showSettings(SceneContext &context, SettingsScene scene);

} // namespace tidwick
