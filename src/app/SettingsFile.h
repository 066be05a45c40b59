#pragma once

#include <QSettings>
#include <memory>

namespace tidwick {

// The settings store until AppState brings its own: a property list at
// $XDG_CONFIG_HOME/Tidwick/<bundle id>.plist that keeps types (a Boolean
// stays a Boolean, a date a date).
std::unique_ptr<QSettings> openSettingsFile();
// The same format at any path (tests).
std::unique_ptr<QSettings> openSettingsFile(const QString &path);

} // namespace tidwick
