/*
 * Decides whether a settings URL has anything to open it on this platform and, if so, passes it to
 * the caller's opener.
 */
#include "platform/SettingsURL.h"

namespace tidwick {

bool settingsURLHasTarget(const QUrl &url)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(url);
    return true;
#else
    return url.scheme() != QLatin1String("x-apple.systempreferences");
#endif
}

bool openSettingsURL(const QString &url, const UrlOpener &open)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // A null opener, a URL without a scheme, or a URL that fails strict parsing opens nothing.
    if (!parsed.isValid() || parsed.scheme().isEmpty() || !settingsURLHasTarget(parsed) || !open)
        return false;
    return open(parsed);
}

} // namespace tidwick
