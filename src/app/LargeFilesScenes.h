#pragma once

class QQuickWindow;

namespace tidwick {

struct SceneContext;

// The large-file screen as the screenshots show it: in the main window
// after a search of the sample home (a size filter set, a row focused, two
// ticked); alone, as wide and high as the main window's detail column, with
// each of its messages; or its preview window on a picture or a text,
// written to a folder of their own so that the shared sample home stays as
// it was.
enum class LargeFilesScene { sample, searching, noneFound, allHidden, previewPicture, previewText };

QQuickWindow *showLargeFiles(SceneContext &context, LargeFilesScene scene);

} // namespace tidwick
