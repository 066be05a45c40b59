#include "app/NextAction.h"

#include <QKeyEvent>

namespace tidwick {
namespace {

bool isModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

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
    return QObject::eventFilter(watched, event);
}

} // namespace tidwick
