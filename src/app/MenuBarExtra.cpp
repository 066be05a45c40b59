/*
 * Keeps a tray icon with a small menu while the setting asks for it and a tray is available, and
 * opens or closes a panel window when the icon is clicked. update creates or destroys the icon and
 * menu together and decides whether closing the last window quits the program. The panel is opened
 * through WindowOpener, which also reports its closing; that time guards against a click reopening
 * the panel it just closed. Each panel window gets a dismissal helper, fed by focus changes, and
 * an anchor given the icon's place. The tooltip shows the free disk space and follows each change
 * of the disk.
 */
#include "app/MenuBarExtra.h"

#include "app/Formatting.h"
#include "app/PanelDismissal.h"
#include "app/PanelPlacement.h"
#include "app/TrayWatch.h"
#include "app/WindowOpener.h"
#include "design/ArtworkPainter.h"
#include "state/AppState.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>

namespace tidwick {
namespace {

// Pixels between the icon's edge and the panel.
constexpr int panelGap = 4;
// A click on the icon while the panel is open first takes the focus from
// the panel, which closes it; the click itself must not open it again.
constexpr qint64 reopenGuardMs = 300;

} // namespace

QIcon trayMarkIcon()
{
    QIcon icon;
    // One pixmap per size in trayMarkSizes, so the platform can pick the one that fits its tray.
    for (const int pixels : trayMarkSizes)
        icon.addPixmap(QPixmap::fromImage(trayMarkImage(pixels)));
    return icon;
}

QPoint panelPosition(const QRect &icon, const QPoint &pointer, const QSize &panel,
                     const QRect &available)
{
    // A tray that reports no geometry gives an invalid rectangle; the pointer then serves as a 1
    // by 1 anchor.
    const QRect anchor = icon.isValid() ? icon : QRect(pointer, QSize(1, 1));
    // An icon in the upper half of the area opens the panel below it, otherwise above.
    const bool below = anchor.center().y() < available.center().y();
    QPoint position(anchor.center().x() - panel.width() / 2,
                    below ? anchor.bottom() + 1 + panelGap : anchor.top() - panelGap - panel.height());
    // The max keeps the clamp's range valid when the panel is wider than the area, pinning it to
    // the left edge. Icon (1000, 0, 24 by 24), panel 300 by 400, area 1920 by 1080: centre x 1011
    // gives x 861; y is 23 + 1 + 4 = 28.
    position.setX(std::clamp(position.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - panel.width())));
    position.setY(std::clamp(position.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - panel.height())));
    return position;
}

MenuBarExtra::MenuBarExtra(AppState &state, WindowOpener &windows, TrayAvailability trayAvailable,
                           QObject *parent)
    : QObject(parent), m_state(state), m_windows(windows), m_trayAvailable(std::move(trayAvailable))
{
    connect(&state, &AppState::showInMenuBarChanged, this, &MenuBarExtra::update);
    connect(&state, &AppState::diskChanged, this, &MenuBarExtra::refreshLabel);
    connect(&windows, &WindowOpener::windowClosed, this, [this](const QString &identifier) {
        // The time the panel closed, read by togglePanel's reopen guard.
        if (identifier == QLatin1String("panel"))
            m_panelClosed.start();
    });
    update();
}

MenuBarExtra::MenuBarExtra(AppState &state, WindowOpener &windows, TrayWatch &tray, QObject *parent)
    : MenuBarExtra(state, windows, [&tray] { return tray.isAvailable(); }, parent)
{
    connect(&tray, &TrayWatch::availabilityChanged, this, &MenuBarExtra::update);
}

MenuBarExtra::~MenuBarExtra() = default;

QString MenuBarExtra::label() const
{
    return gigabytesOfBytes(double(m_state.disk().freeBytes));
}

QString MenuBarExtra::toolTip() const
{
    return QStringLiteral("Tidwick · ") + label() + QStringLiteral(" free");
}

void MenuBarExtra::update()
{
    const bool present = m_state.showInMenuBar() && m_trayAvailable();
    // While the icon is present, closing the last window leaves the program running.
    QGuiApplication::setQuitOnLastWindowClosed(!present);
    // Nothing is rebuilt when presence is unchanged, so update can run on every signal it is
    // connected to.
    if (present == isPresent())
        return;
    if (present) {
        m_menu = std::make_unique<QMenu>();
        m_menu->addAction(QStringLiteral("Open Tidwick"), this,
                          [this] { m_windows.open(QStringLiteral("main")); });
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Quit Tidwick"), qApp, &QCoreApplication::quit);
        m_icon = std::make_unique<QSystemTrayIcon>();
        // The menu is created first and outlives the icon that shows it; in the else branch the
        // icon is released before its menu.
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Trigger and DoubleClick toggle the panel; the context menu is shown for the
                    // other reasons.
                    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                        togglePanel();
                });
        refreshIcon();
        refreshLabel();
        m_icon->show();
    } else {
        // Without the icon the panel has nothing to hang from, so it is closed too.
        m_windows.closeWindow(QStringLiteral("panel"));
        m_icon.reset();
        m_menu.reset();
    }
    emit presentChanged();
}

void MenuBarExtra::refreshLabel()
{
    if (m_icon)
        m_icon->setToolTip(toolTip());
}

void MenuBarExtra::refreshIcon()
{
    if (m_icon)
        m_icon->setIcon(trayMarkIcon());
}

void MenuBarExtra::togglePanel()
{
    if (m_windows.window(QStringLiteral("panel"))) {
        m_windows.closeWindow(QStringLiteral("panel"));
        return;
    }
    // A panel closed by the click's focus change at t is not reopened by that click arriving at t
    // + 100 ms, within the 300 ms guard.
    if (m_panelClosed.isValid() && m_panelClosed.elapsed() < reopenGuardMs)
        return;
    QQuickWindow *panel = m_windows.open(QStringLiteral("panel"));
    if (!panel)
        return;
    // Added only when the window has none yet, so it is never doubled.
    if (!panel->findChild<PanelDismissal *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *dismissal = new PanelDismissal(panel);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, dismissal, &PanelDismissal::focusWindowChanged);
    }
    const QRect icon = m_icon ? m_icon->geometry() : QRect();
    const QPoint pointer = QCursor::pos();
    // The screen under the icon, or under the pointer when the icon's place is unknown, then the
    // primary screen.
    const QScreen *screen = QGuiApplication::screenAt(icon.isValid() ? icon.center() : pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The anchor is given the icon, the pointer and that screen's available area, and is added
    // only once per window.
    if (screen && !panel->findChild<PanelAnchor *>(QString(), Qt::FindDirectChildrenOnly))
        new PanelAnchor(panel, icon, pointer, screen->availableGeometry());
}

} // namespace tidwick
