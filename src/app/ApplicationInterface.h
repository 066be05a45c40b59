#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace tidwick {

// org.freedesktop.Application, the interface desktops call on an application
// whose desktop entry says DBusActivatable: every call asks Tidwick to come
// forward. It opens no documents and has no actions, so Open only brings it
// forward and ActivateAction is refused.
class ApplicationInterface : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    using QObject::QObject;

    static QString interfaceName() { return QStringLiteral("org.freedesktop.Application"); }
    // The object path the desktop derives from an application id:
    // "app.tidwick.Tidwick" is at "/app/tidwick/Tidwick".
    static QString objectPath(const QString &applicationId);

public slots:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &actionName, const QVariantList &parameter,
                        const QVariantMap &platformData);

signals:
    void activationRequested();
};

} // namespace tidwick
