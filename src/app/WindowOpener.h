#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QQmlEngine;
class QQuickWindow;

namespace tidwick {

// Opens the shell's windows by identifier, the only way any part of the shell
// reaches a window: "main" (the main window), "about" (the About window),
// "update" (the update dialog), "panel" (the menu-bar panel) and "preview"
// (one component on its own, for the screenshots). Each exists at most
// once: opening it again brings the open one forward. A closed window is
// destroyed, so the next opening builds it anew (the About window then is
// centred again). The QML singleton `WindowOpener`:
// `WindowOpener.openWindow("about")`.
class WindowOpener : public QObject
{
    Q_OBJECT
public:
    explicit WindowOpener(QQmlEngine &engine, QObject *parent = nullptr);
    ~WindowOpener() override;

    Q_INVOKABLE void openWindow(const QString &identifier) { open(identifier); }
    // The window, shown and raised; null for an unknown identifier or a window
    // that failed to load. `properties` are set on a window being created.
    QQuickWindow *open(const QString &identifier, const QVariantMap &properties = {});
    // The open window with this identifier, or null.
    QQuickWindow *window(const QString &identifier) const;
    Q_INVOKABLE void closeWindow(const QString &identifier);

    static QStringList identifiers();

signals:
    void windowOpened(const QString &identifier);
    void windowClosed(const QString &identifier);

private:
    QQuickWindow *create(const QString &identifier, const QVariantMap &properties);
    void forget(const QString &identifier, QQuickWindow *window);

    QQmlEngine &m_engine;
    QHash<QString, QPointer<QQuickWindow>> m_windows;
};

} // namespace tidwick
