#pragma once

// For tests that show Qt Quick windows (the including target links Qt Quick).
//
// The software scene graph, which the offscreen platform uses, keeps the
// texture it made of each Image's picture in one render context shared by
// every window. Qt 6.4 frees such a texture only when its picture leaves
// Qt Quick's pixmap cache and a frame is drawn after that: not when the last
// window goes, nor when the context itself is deleted with the application.
// A picture still cached at exit therefore leaves its texture (and the
// image it holds) to be reported by LeakSanitizer.

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtDebug>

namespace tidwick::testing {

// Once the windows showing pictures are gone: lets every picture no item
// shows leave the pixmap cache and draws one frame of a window of its own,
// which frees their textures. False when no frame was drawn.
inline bool releaseSceneGraphTextures()
{
    QQuickWindow window;
    window.resize(8, 8);
    // Empties the pixmap cache of the pictures no item shows; their
    // textures wait for the next frame.
    window.releaseResources();
    QSignalSpy drawn(&window, &QQuickWindow::afterFrameEnd);
    window.show();
    if (QTest::qWaitFor([&] { return !drawn.isEmpty(); }))
        return true;
    qWarning("No frame was drawn to free the scene graph's textures.");
    return false;
}

} // namespace tidwick::testing
