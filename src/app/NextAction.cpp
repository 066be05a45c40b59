/*
 * An application-wide event filter that runs the callback on a mouse press, a touch start or a key
 * press that is not a modifier alone.
 */
#include "app/NextAction.h"
#include "design/KeyboardUse.h"

#include <QKeyEvent>

namespace tidwick {

NextAction::NextAction(std::function<void()> acted, QObject *parent) : QObject(parent), m_acted(std::move(acted)) {}

bool NextAction::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_acted();
        break;
    case QEvent::KeyPress:
        if (!isModifierAlone(static_cast<QKeyEvent *>(event)->key()))
            m_acted();
        break;
    default:
        break;
    }
    // Never consumes the event, so the action still reaches its target.
    return QObject::eventFilter(watched, event);
}

} // namespace tidwick
