#include "design/KeyboardUse.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace tidwick {

bool isModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

KeyboardUse::KeyboardUse(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardUse *KeyboardUse::instance()
{
    // Owned by the application, so it goes with it.
    static QPointer<KeyboardUse> use;
    if (!use)
        use = new KeyboardUse(QCoreApplication::instance());
    return use;
}

bool KeyboardUse::ringShows(bool activeFocus, int reason, bool waiting, bool keyboardActive)
{
    if (waiting)
        return keyboardActive;
    if (!activeFocus)
        return false;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        return keyboardActive;
    }
}

bool KeyboardUse::ringHiddenOn(QObject *item)
{
    if (item == nullptr)
        return false;
    // The ring a control draws names it as its target (FocusRing.qml).
    const QList<QObject *> rings = item->findChildren<QObject *>(QStringLiteral("focusRing"));
    const auto ring = std::find_if(rings.begin(), rings.end(), [item](const QObject *candidate) {
        return candidate->property("target").value<QObject *>() == item;
    });
    return ring != rings.end() && !(*ring)->property("shown").toBool();
}

// Return or Enter on its way to a window whose keyboard is held by a control
// not showing its ring; read before the press itself marks the keyboard in use.
bool KeyboardUse::holdsReturn(QObject *watched, const QEvent *event) const
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    return window != nullptr && ringHiddenOn(window->activeFocusItem());
}

bool KeyboardUse::eventFilter(QObject *watched, QEvent *event)
{
    if (holdsReturn(watched, event)) {
        // Not taken by the control: the default button's shortcut may take
        // it; a press no shortcut took goes no further.
        if (event->type() == QEvent::ShortcutOverride) {
            event->ignore();
            return true;
        }
        if (event->spontaneous())
            setActive(true);
        event->accept();
        return true;
    }
    // Each press reaches the window first, then the items it is handed to.
    if (event->spontaneous()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifierAlone(static_cast<QKeyEvent *>(event)->key()))
                setActive(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            setActive(false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardUse::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace tidwick
