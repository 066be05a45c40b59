#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stop_token>

namespace tidwick {

// Installers in ~/Downloads (of installed applications, and others) and
// Mail's copies of opened attachments: "installers", "otherInstallers",
// "mail", in that order, each only when it holds at least one byte.
// `installedAppNames` are the bundle names without ".app".
QList<CleanupItem> scanDownloads(const Environment &env, const QStringList &installedAppNames,
                                 std::stop_token stop = {});

// Lower-cased letters only: "Visual Studio Code" becomes "visualstudiocode".
QString normalizedAppName(const QString &name);

// Whether an installer's key names one of the installed applications' keys.
bool isInstallerOfInstalledApp(const QString &installerKey, const QStringList &installedKeys);

// The key of an installer file: its name up to the first number, normalized
// ("Firefox 121.0.dmg" gives "firefox").
QString installerKey(const QString &path);

} // namespace tidwick
