/*
 * Keeps at most one live Qt Quick window per identifier in a hash. Each window is built from a
 * fixed table of kinds and a QML file under the module's resource path. open reuses the stored
 * window or calls create, which loads the component, applies the kind's placement and watches
 * visibility. When a window becomes hidden, forget drops it from the hash and schedules its
 * deletion, so the next open builds it fresh. The destructor deletes any windows still alive.
 */
#include "app/WindowOpener.h"

#include "app/PanelPlacement.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace tidwick {
namespace {

struct WindowKind {
    const char *identifier;
    const char *file;  // in the Tidwick module's shell folder
    bool centred;      // placed at the centre of the screen when first shown
    bool trayPopup;    // the tray's own: no entry in the taskbar
};

// kindOf finds an identifier by scanning this table in order, and identifiers() lists the
// identifiers in the same order.
constexpr WindowKind windowKinds[] = {
    {"main", "MainWindow.qml", false, false},
    {"about", "AboutWindow.qml", true, false},
    {"update", "UpdateDialog.qml", true, false},
    {"panel", "MenuBarWindow.qml", false, true},
    {"preview", "PreviewWindow.qml", false, false},
};

const WindowKind *kindOf(const QString &identifier)
{
    for (const WindowKind &kind : windowKinds) {
        if (identifier == QLatin1String(kind.identifier))
            return &kind;
    }
    return nullptr;
}

void centre(QQuickWindow &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window's centre lands on the available area's centre: a 400 x 300 window in an area
    // centred at (960, 520) goes to (760, 370).
    window.setPosition(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace

WindowOpener::WindowOpener(QQmlEngine &engine, QObject *parent) : QObject(parent), m_engine(engine) {}

WindowOpener::~WindowOpener()
{
    // Disconnecting first stops this window's signals from reaching an opener that is being
    // destroyed.
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows)) {
        if (window) {
            window->disconnect(this);
            delete window.data();
        }
    }
}

QStringList WindowOpener::identifiers()
{
    QStringList names;
    for (const WindowKind &kind : windowKinds)
        names.append(QLatin1String(kind.identifier));
    return names;
}

QQuickWindow *WindowOpener::window(const QString &identifier) const
{
    return m_windows.value(identifier);
}

QQuickWindow *WindowOpener::open(const QString &identifier, const QVariantMap &properties)
{
    QQuickWindow *window = m_windows.value(identifier);
    const bool created = !window;
    if (created) {
        window = create(identifier, properties);
        if (!window)
            return nullptr;
    }
    // showNormal clears the minimized state, which show would keep.
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    else
        window->show();
    // A new window comes up in front by itself.
    if (!created)
        window->raise();
    window->requestActivate();
    // Only a newly built window is announced; bringing an existing one forward emits nothing.
    if (created)
        emit windowOpened(identifier);
    return window;
}

void WindowOpener::closeWindow(const QString &identifier)
{
    if (QQuickWindow *window = m_windows.value(identifier))
        window->close();
}

QQuickWindow *WindowOpener::create(const QString &identifier, const QVariantMap &properties)
{
    const WindowKind *kind = kindOf(identifier);
    if (!kind) {
        qWarning("No window is called \"%s\".", qPrintable(identifier));
        return nullptr;
    }
    QQmlComponent component(&m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Tidwick/shell/") + QLatin1String(kind->file)));
    QObject *object = component.createWithInitialProperties(properties);
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning("The window \"%s\" did not load: %s", qPrintable(identifier),
                 qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the engine's garbage collector from deleting the window; forget and the
    // destructor delete it instead.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    if (kind->centred)
        centre(*window);
    if (kind->trayPopup)
        keepOffTaskbar(*window);
    // The captured pointer lets forget recognise a signal from a window that no longer holds this
    // identifier's slot.
    connect(window, &QWindow::visibleChanged, this, [this, identifier, window](bool visible) {
        if (!visible)
            forget(identifier, window);
    });
    m_windows.insert(identifier, window);
    return window;
}

void WindowOpener::forget(const QString &identifier, QQuickWindow *window)
{
    // This ignores a hide from an old window after a new one took the slot, and a second hide
    // after removal.
    if (m_windows.value(identifier) != window)
        return;
    m_windows.remove(identifier);
    window->disconnect(this);
    // The deletion is deferred because this runs inside the window's own visibleChanged emission.
    window->deleteLater();
    emit windowClosed(identifier);
}

} // namespace tidwick
