#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tidwick {

inline const QString fullDiskAccessSettingsURL =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
inline const QString notificationSettingsURL =
    QStringLiteral("x-apple.systempreferences:com.apple.Notifications-Settings.extension");

// Hands a URL to the desktop (the app passes QDesktopServices::openUrl).
using UrlOpener = std::function<bool(const QUrl &url)>;

// Whether this platform has anything to open the URL with. The System
// Settings panes exist only on macOS, so on Linux their URLs have no target.
bool settingsURLHasTarget(const QUrl &url);

// Opens a valid URL that has a target; anything else opens nothing.
// Returns whether the opener was called and succeeded.
bool openSettingsURL(const QString &url, const UrlOpener &open);

} // namespace tidwick
