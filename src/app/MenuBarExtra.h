#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class QIcon;
class QMenu;
class QSystemTrayIcon;

namespace tidwick {

class AppState;
class TrayWatch;
class WindowOpener;

// Where the panel goes: under the tray icon when the icon sits in the upper
// half of the screen, above it otherwise, centred on it, kept inside the
// available area. Trays that do not say where their icon is (an invalid
// `icon`) get the panel at the pointer, which is where the click was.
QPoint panelPosition(const QRect &icon, const QPoint &pointer, const QSize &panel,
                     const QRect &available);

// The tray's mark at the sizes panels ask for, from small panels to large
// ones; it reads on light and dark panels alike.
inline constexpr int trayMarkSizes[] = {16, 22, 24, 32, 48, 64};
QIcon trayMarkIcon();

// The menu-bar extra as a tray icon: the drawn mark, the free space in its
// tooltip, a click opening the panel (the window "panel") next to it. It is
// there exactly while `showInMenuBar` is on and the desktop has a tray;
// without a tray the option does nothing. A tray that comes later gets the
// icon then, and one that goes takes it along (a tray that comes back gets
// it registered anew). While it is there, closing the last window keeps the
// application running; otherwise closing the last window quits.
class MenuBarExtra : public QObject
{
    Q_OBJECT
public:
    using TrayAvailability = std::function<bool()>;

    MenuBarExtra(AppState &state, WindowOpener &windows, TrayAvailability trayAvailable,
                 QObject *parent = nullptr);
    // Follows `tray` as it comes and goes.
    MenuBarExtra(AppState &state, WindowOpener &windows, TrayWatch &tray, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    bool isPresent() const { return m_icon != nullptr; }
    // What the menu bar would show beside the mark: the free space in
    // decimal gigabytes. Linux trays show no text beside an icon, so it goes
    // into the tooltip (and the panel shows the disk line).
    QString label() const;
    QString toolTip() const;
    QSystemTrayIcon *trayIcon() const { return m_icon.get(); }

    // Opens the panel next to the icon, or puts it away when it is open.
    void togglePanel();

signals:
    void presentChanged();

private:
    void update();
    void refreshLabel();
    void refreshIcon();

    AppState &m_state;
    WindowOpener &m_windows;
    TrayAvailability m_trayAvailable;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QElapsedTimer m_panelClosed;  // since the panel last went away
};

} // namespace tidwick
