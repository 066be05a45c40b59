/*
 * Answers the freedesktop Application calls: Activate and Open both only emit activationRequested,
 * and ActivateAction replies with an error when it came over D-Bus.
 */
#include "app/ApplicationInterface.h"

#include <QDBusConnection>
#include <QDBusError>

namespace tidwick {

QString ApplicationInterface::objectPath(const QString &applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    // Dots become slashes and hyphens become underscores, since D-Bus path elements allow neither:
    // "app.my-tool.X" gives "/app/my_tool/X".
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

void ApplicationInterface::Activate(const QVariantMap &)
{
    emit activationRequested();
}

void ApplicationInterface::Open(const QStringList &, const QVariantMap &)
{
    emit activationRequested();
}

void ApplicationInterface::ActivateAction(const QString &actionName, const QVariantList &,
                                          const QVariantMap &)
{
    // Only a call that came over D-Bus has a message to reply to.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Tidwick has no action \"%1\".").arg(actionName));
}

} // namespace tidwick
