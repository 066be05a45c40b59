#include "design/KeyboardUse.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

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

bool KeyboardUse::eventFilter(QObject *watched, QEvent *event)
{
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
