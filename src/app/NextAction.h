#pragma once

#include <QObject>
#include <functional>

namespace tidwick {

// Notices the user's next action in any window of the application: a press
// of a mouse button, a touch, or a key other than a modifier alone. What
// the window said about the last action it could not carry out (nothing
// could open the Trash) goes away with it. Install it on the application.
class NextAction : public QObject
{
    Q_OBJECT
public:
    explicit NextAction(std::function<void()> acted, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_acted;
};

} // namespace tidwick
