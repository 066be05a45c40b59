#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWindow>

class QKeyEvent;

namespace tidwick {

// The desktop's keys for a window's menu bar, watched on the whole window
// before any control sees them. F10 asks for the first menu. Alt pressed
// and released alone shows each menu's underlined letter, the first of its
// title, and that letter next asks for the menu; Alt held with the letter
// asks at once. Any other key, a click or leaving the window hides the
// letters again. While one of the bar's menus is open (`menuOpen`), Left
// and Right ask for the menu beside it. The bar that answers
// `menuRequested` and `stepRequested` opens the menus.
// In QML: `MenuBarKeys { window: bar.Window.window; titles: [...] }`.
class MenuBarKeys : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles NOTIFY titlesChanged)
    Q_PROPERTY(bool lettersShown READ lettersShown NOTIFY lettersShownChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)

public:
    explicit MenuBarKeys(QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList &titles);
    bool lettersShown() const { return m_lettersShown; }
    bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);

signals:
    void windowChanged();
    void titlesChanged();
    void lettersShownChanged();
    void menuOpenChanged();
    void menuRequested(int index);
    // -1 for the menu before the open one, 1 for the one after.
    void stepRequested(int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(const QKeyEvent &event);
    void keyReleased(const QKeyEvent &event);
    // The menu whose title starts with the key's letter, or -1.
    int menuForKey(int key) const;
    void setLettersShown(bool shown);
    void disarm();

    QPointer<QWindow> m_window;
    QStringList m_titles;
    bool m_lettersShown = false;
    bool m_menuOpen = false;
    bool m_altAlone = false;  // Alt is down and nothing else came with it yet
    bool m_armed = false;     // Alt was tapped: the next letter chooses
};

} // namespace tidwick
