#pragma once

#include <QString>

namespace tidwick {

// The uninstaller screen's words that depend on the state: the grid's line
// when no tile shows, the empty panel's note, the footer's note and the
// question asked before a running application is quit.

// Empty while the grid shows a tile; otherwise why it shows none.
QString appGridMessage(bool isScanning, bool hasApps, bool anyVisible);
QString appPanelNote(bool isScanning);
QString appRemovalNote(bool alwaysUseTrash);
QString quitQuestionTitle(const QString &appName);
QString quitQuestionMessage(const QString &appName);

} // namespace tidwick
