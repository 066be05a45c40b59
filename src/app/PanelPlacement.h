#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWindow;

namespace tidwick {

// Keeps the tray panel beside the tray: placed where `panelPosition` says
// when it opens, and again whenever its size changes, so the edge facing
// the icon stays put while the status card grows or shrinks (above a tray
// at the foot of the screen the panel grows upwards). Belongs to the panel.
class PanelAnchor : public QObject
{
    Q_OBJECT
public:
    PanelAnchor(QWindow *panel, const QRect &icon, const QPoint &pointer, const QRect &available);

private:
    void place();

    QPointer<QWindow> m_panel;
    QRect m_icon;
    QPoint m_pointer;
    QRect m_available;
};

// Marks `window`, before it is first shown, as the tray's own popup: on X11
// the taskbar and the pager leave it out (it is no window of its own to
// switch to). Elsewhere it does nothing.
void keepOffTaskbar(QWindow &window);

} // namespace tidwick
