/*
 * Turns the key, mouse and focus events of the watched window into menu-bar requests, using two
 * flags. A lone Alt press sets m_altAlone and shows the letters. Its release turns that into
 * m_armed, so the next plain letter picks a menu. Any other key, a click or a focus loss calls
 * disarm, which clears both flags and hides the letters. setWindow moves the filter from the old
 * window to the new one, and setTitles supplies the titles that menuForKey searches.
 */
#include "app/MenuBarKeys.h"

#include <QKeyEvent>
#include <QWindow>

namespace tidwick {

MenuBarKeys::MenuBarKeys(QObject *parent) : QObject(parent) {}

void MenuBarKeys::setWindow(QWindow *window)
{
    // Setting the same window again returns early, so the filter is never installed twice and no
    // change is signalled.
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    // An Alt tapped in the old window must not arm a letter in the new one.
    disarm();
    emit windowChanged();
}

void MenuBarKeys::setTitles(const QStringList &titles)
{
    if (m_titles == titles)
        return;
    m_titles = titles;
    emit titlesChanged();
}

void MenuBarKeys::setMenuOpen(bool open)
{
    if (m_menuOpen == open)
        return;
    m_menuOpen = open;
    emit menuOpenChanged();
}

bool MenuBarKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(static_cast<const QKeyEvent &>(*event));
    case QEvent::KeyRelease:
        keyReleased(static_cast<const QKeyEvent &>(*event));
        return false;
    // A click or losing focus ends a tap, so the letters never linger after the user turns
    // elsewhere.
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        disarm();
        return false;
    default:
        return false;
    }
}

bool MenuBarKeys::keyPressed(const QKeyEvent &event)
{
    // The keypad flag is dropped so that keypad keys still compare equal to NoModifier or
    // AltModifier below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Alt) {
        // Alt again after a tap starts over.
        m_armed = false;
        // Alt's own press may come with AltModifier set or with no modifier, so both count as Alt
        // alone; with Shift or Control also held it does not.
        m_altAlone = modifiers == Qt::AltModifier || modifiers == Qt::NoModifier;
        setLettersShown(m_altAlone);
        return false;
    }
    m_altAlone = false;
    // Captured before any branch calls disarm, which clears m_armed.
    const bool armed = m_armed;
    const int menu = menuForKey(event.key());
    if (event.key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        disarm();
        emit menuRequested(0);
        return true;
    }
    // Swallowed so that the focused control does not also act on the arrow.
    if (m_menuOpen && modifiers == Qt::NoModifier
        && (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right)) {
        disarm();
        emit stepRequested(event.key() == Qt::Key_Right ? 1 : -1);
        return true;
    }
    // Example: with titles File, Edit, View, either Alt+E or a tap of Alt followed by E asks for
    // menu 1. A plain E without the tap falls through to the control.
    if (menu >= 0 && (modifiers == Qt::AltModifier || (armed && modifiers == Qt::NoModifier))) {
        disarm();
        emit menuRequested(menu);
        return true;
    }
    disarm();
    // Escape only takes the letters away again.
    return armed && event.key() == Qt::Key_Escape;
}

void MenuBarKeys::keyReleased(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Alt)
        return;
    // A second release (some senders repeat it) keeps a tap's letters.
    m_armed = m_armed || m_altAlone;
    m_altAlone = false;
    setLettersShown(m_armed);
}

int MenuBarKeys::menuForKey(int key) const
{
    // Qt's codes for A to Z run in a row, so the offset from Key_A gives the letter. The first
    // matching title wins: with File and Format, F always gives 0.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return -1;
    const QChar letter(u'A' + (key - Qt::Key_A));
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        if (m_titles.at(i).startsWith(letter, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

void MenuBarKeys::setLettersShown(bool shown)
{
    if (m_lettersShown == shown)
        return;
    m_lettersShown = shown;
    emit lettersShownChanged();
}

void MenuBarKeys::disarm()
{
    m_armed = false;
    m_altAlone = false;
    setLettersShown(false);
}

} // namespace tidwick
