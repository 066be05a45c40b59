#pragma once

#include <QObject>

namespace tidwick {

// Whether the user works with the keyboard now: a key press (other than a
// modifier on its own) sets it, a press of the pointer clears it. Focus the
// keyboard did not give directly (a menu closing, a control enabled again,
// the keyboard handed on after a control went away) shows its ring only
// while the keyboard is in use (the QML singleton `KeyboardUse`). Return and
// Enter work only a control whose ring shows: while it is hidden they go to
// the window's default button (a shortcut), or nowhere.
// A key that only changes what the next one means (Shift, Alt, Caps Lock...).
bool isModifierAlone(int key);

class KeyboardUse : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
public:
    // One for the process, watching every window's input.
    static KeyboardUse *instance();

    bool isActive() const { return m_active; }

    // Whether a control shows the focus ring: with the keyboard's focus given
    // by Tab, Shift+Tab or a shortcut, always; given by the pointer, never;
    // given otherwise, or waiting disabled for the keyboard to come back,
    // while the keyboard is in use.
    Q_INVOKABLE static bool ringShows(bool activeFocus, int reason, bool waiting, bool keyboardActive);
    // Whether `item`, holding the keyboard, is a control whose ring is
    // hidden now. Other holders (a list, a text field, a menu) show the
    // keyboard their own way.
    static bool ringHiddenOn(QObject *item);

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardUse(QObject *parent);
    void setActive(bool active);
    bool holdsReturn(QObject *watched, const QEvent *event) const;

    bool m_active = false;
};

} // namespace tidwick
