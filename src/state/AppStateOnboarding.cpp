// What the first-run steps ask of the state beyond the permissions.
#include "state/AppState.h"

#include "platform/SettingsURL.h"

namespace tidwick {

void AppState::openNotificationSettings()
{
    openSettingsURL(notificationSettingsURL, m_services.openURL);
}

bool AppState::notificationSettingsExist()
{
    return settingsURLHasTarget(QUrl(notificationSettingsURL));
}

} // namespace tidwick
