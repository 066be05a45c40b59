#pragma once

// The large-file screen's C++ items under their QML names.

#include "app/FilePreview.h"
#include "state/LargeFileListModel.h"

#include <QtQml/qqmlregistration.h>

namespace tidwick::qml {

struct FilePreviewForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::FilePreview)
    QML_NAMED_ELEMENT(FilePreview)
};

// The table's rows, which QML meets as AppState.fileRows.
struct LargeFileListModelForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::LargeFileListModel)
    QML_ANONYMOUS
};

} // namespace tidwick::qml
