/*
 * Closes the panel from focus changes. Until the panel first gets the focus, focusWindowChanged
 * ignores every change. After that, focus in another window closes it, and focus in no window
 * starts the single-shot grace timer, which the panel's return stops.
 */
#include "app/PanelDismissal.h"

#include <QGuiApplication>

namespace tidwick {

PanelDismissal::PanelDismissal(QWindow *panel, int graceMs) : QObject(panel), m_panel(panel)
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(graceMs);
    connect(&m_pending, &QTimer::timeout, this, &PanelDismissal::dismiss);
}

void PanelDismissal::focusWindowChanged(QWindow *now)
{
    if (!m_panel)
        return;
    if (now == m_panel) {
        m_held = true;
        m_pending.stop();
        return;
    }
    if (!m_held)
        return;
    if (now)
        dismiss();
    else
        m_pending.start();
}

void PanelDismissal::dismiss()
{
    m_pending.stop();
    if (m_panel && m_panel->isVisible())
        m_panel->close();
}

} // namespace tidwick
