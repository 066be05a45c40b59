/*
 * Places the tray panel and keeps it off the taskbar. PanelAnchor keeps the icon, pointer and
 * screen area from the opening and recomputes the position through panelPosition on each width or
 * height change. keepOffTaskbar writes the skip-taskbar and skip-pager states onto the X11 window
 * through xcb, and only in builds with xcb support.
 */
#include "app/PanelPlacement.h"

#include "app/MenuBarExtra.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef TIDWICK_HAS_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#include <iterator>
#endif

namespace tidwick {

PanelAnchor::PanelAnchor(QWindow *panel, const QRect &icon, const QPoint &pointer, const QRect &available)
    : QObject(panel), m_panel(panel), m_icon(icon), m_pointer(pointer), m_available(available)
{
    // Both dimensions are watched, since either can move the panel's edge that faces the icon.
    connect(panel, &QWindow::widthChanged, this, &PanelAnchor::place);
    connect(panel, &QWindow::heightChanged, this, &PanelAnchor::place);
    place();
}

void PanelAnchor::place()
{
    if (m_panel)
        m_panel->setPosition(panelPosition(m_icon, m_pointer, m_panel->size(), m_available));
}

#ifdef TIDWICK_HAS_XCB
namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is 0, so the atom is created when missing. A failed request gives
    // XCB_ATOM_NONE, and the reply is released with free as xcb requires.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace
#endif

void keepOffTaskbar(QWindow &window)
{
#ifdef TIDWICK_HAS_XCB
    // Outside X11, or with no application, there is no connection and nothing is written.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Qt adds its own states to these when it maps the window.
    const xcb_atom_t states[] = {atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atomNamed(connection, "_NET_WM_STATE_SKIP_PAGER")};
    const auto id = static_cast<xcb_window_t>(window.winId());
    // REPLACE overwrites the whole _NET_WM_STATE list with the two 32-bit atoms.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atomNamed(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, std::size(states), states);
    // Flushed so that the request goes out now rather than with later traffic.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace tidwick
