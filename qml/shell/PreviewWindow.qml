import QtQuick
import Tidwick

// One component of the module on the window background, `contentWidth`
// points wide with a `margin` all round, as high as it needs unless
// `contentHeight` says otherwise: for pictures of pieces that no window
// shows yet.
Window {
    id: preview

    property url source
    property int contentWidth: 600
    property int contentHeight: 0
    property int margin: 24

    color: Color.windowBackground
    width: contentWidth
    height: contentHeight > 0 ? contentHeight : loader.implicitHeight + 2 * margin

    Loader {
        id: loader

        x: preview.margin
        y: preview.margin
        width: preview.contentWidth - 2 * preview.margin
        height: preview.contentHeight > 0 ? preview.contentHeight - 2 * preview.margin : implicitHeight
        source: preview.source
    }
}
