#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace tidwick {

// Puts the tray panel away when the user turns to something else, as a menu
// would, but not because of the focus shuffles of its own mapping: a window
// manager hands the focus around (often through no window at all) while a
// new window appears. So the panel stays until it has had the focus once;
// after that, focus moving to another window of ours closes it at once, and
// focus leaving for no window of ours (a click into another application)
// closes it unless the focus comes back within `graceMs`.
class PanelDismissal : public QObject
{
    Q_OBJECT
public:
    explicit PanelDismissal(QWindow *panel, int graceMs = 300);

    // Where the application's focus is now; the app connects it to
    // QGuiApplication::focusObject's window changes.
    void focusWindowChanged(QWindow *now);
    bool closePending() const { return m_pending.isActive(); }

private:
    void dismiss();

    QPointer<QWindow> m_panel;
    bool m_held = false;  // the panel has had the focus
    QTimer m_pending;
};

} // namespace tidwick
