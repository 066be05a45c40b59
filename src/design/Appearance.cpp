/*
 * Decides whether the application draws dark. A forced value, from TIDWICK_APPEARANCE or a write
 * to forced, wins; otherwise the colour scheme read from the freedesktop settings portal decides.
 * The single instance subscribes to SettingChanged and sends an asynchronous Read, and both
 * answers pass through colorSchemeIsDark into setDesktopDark. Both setters compare isDark before
 * and after, so darkChanged fires only when the drawn appearance flips.
 */
#include "design/Appearance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tidwick {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

constexpr int portalTimeoutMs = 2000;

} // namespace

std::optional<bool> forcedAppearance(const QString &setting)
{
    const QString value = setting.trimmed().toLower();
    if (value == QLatin1String("dark"))
        return true;
    if (value == QLatin1String("light"))
        return false;
    return std::nullopt;
}

bool colorSchemeIsDark(const QVariant &value)
{
    QVariant inner = value;
    // Older portals wrap the answer of Read in a second variant.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = inner.value<QDBusVariant>().variant();
    if (inner.metaType() != QMetaType::fromType<uint>() && inner.metaType() != QMetaType::fromType<int>())
        return false;
    return inner.toUInt() == 1;
}

Appearance *Appearance::instance()
{
    // The lambda runs once and parents the instance to whatever application object exists at that
    // moment.
    static Appearance *shared = [] {
        auto *appearance = new Appearance(QCoreApplication::instance());
        appearance->setForced(qEnvironmentVariable("TIDWICK_APPEARANCE"));
        appearance->askDesktop();
        return appearance;
    }();
    return shared;
}

Appearance::Appearance(QObject *parent)
    : QObject(parent)
{
}

bool Appearance::isDark() const
{
    if (const auto forced = forcedAppearance(m_forced))
        return *forced;
    return m_desktopDark;
}

void Appearance::setForced(const QString &forced)
{
    // Anything forcedAppearance rejects is stored as empty, so " Dark " becomes "dark" and "blue"
    // clears the override.
    const QString normalized = forcedAppearance(forced) ? forced.trimmed().toLower() : QString();
    if (normalized == m_forced)
        return;
    const bool wasDark = isDark();
    m_forced = normalized;
    emit forcedChanged();
    // Forcing "dark" while the desktop is already dark changes only forced, so darkChanged stays
    // silent.
    if (isDark() != wasDark)
        emit darkChanged();
}

void Appearance::setDesktopDark(bool dark)
{
    if (dark == m_desktopDark)
        return;
    const bool wasDark = isDark();
    m_desktopDark = dark;
    // While an appearance is forced, a desktop change is recorded silently and takes effect once
    // forced is cleared.
    if (isDark() != wasDark)
        emit darkChanged();
}

// Asks without blocking: the application starts in light and switches when
// the portal answers. No session bus or no portal leaves it light.
void Appearance::askDesktop()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The subscription lasts for the object's life, so later desktop changes are followed without
    // another Read.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, portalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // An error reply, including a timeout after portalTimeoutMs, keeps the current value.
        if (!reply.isError())
            setDesktopDark(colorSchemeIsDark(QVariant::fromValue(reply.value())));
        w->deleteLater();
    });
}

void Appearance::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        setDesktopDark(colorSchemeIsDark(value.variant()));
}

} // namespace tidwick
