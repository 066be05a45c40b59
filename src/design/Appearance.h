#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <optional>

namespace tidwick {

// "light" or "dark" (any case, surrounding blanks ignored) forces that
// appearance; anything else leaves the choice to the desktop.
std::optional<bool> forcedAppearance(const QString &setting);

// The freedesktop colour-scheme value as the settings portal returns it
// (possibly wrapped in one or more D-Bus variants): 1 prefers dark, 0 (no
// preference), 2 (prefers light) and anything unreadable draw light.
bool colorSchemeIsDark(const QVariant &value);

// Which of the two appearances the application draws in. The desktop's
// preference comes from the settings portal and is followed while the
// application runs; TIDWICK_APPEARANCE=light|dark overrides it, which is how
// tests and screenshots pin it. The palette takes the dark value exactly when
// `dark` is true.
class Appearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    // "light", "dark" or empty (follow the desktop); writable so a view or a
    // test can pin the appearance.
    Q_PROPERTY(QString forced READ forced WRITE setForced NOTIFY forcedChanged)
public:
    // The one appearance of the process, created on first use.
    static Appearance *instance();

    bool isDark() const;
    QString forced() const { return m_forced; }
    void setForced(const QString &forced);

signals:
    void darkChanged();
    void forcedChanged();

private:
    explicit Appearance(QObject *parent = nullptr);
    void askDesktop();
    void setDesktopDark(bool dark);
    Q_SLOT void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

    QString m_forced;
    bool m_desktopDark = false;
};

} // namespace tidwick
