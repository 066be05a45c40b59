// What the settings form needs beyond the settings themselves: the folder
// chooser of the ignore list and whether each ignored folder is still there.
#include "state/AppState.h"

#include "state/Background.h"
#include "state/IgnoreRules.h"

#include <QPointer>

namespace tidwick {

// Each change to the ignore list does two things: it redraws the rows at once with the old
// missing-state, and it starts a background check that may redraw them again later.
void AppState::connectSettingsFormNotices()
{
    connect(this, &AppState::ignoredFoldersChanged, this, &AppState::ignoredFolderRowsChanged);
    connect(this, &AppState::ignoredFoldersChanged, this, &AppState::refreshIgnoredFolderStates);
}

void AppState::chooseIgnoredFolders()
{
    // If there is no folder chooser service, this call does nothing.
    if (!m_services.chooseFolders)
        return;
    const FolderChoice choice{ignoreChooserMessage, ignoreChooserAccept, m_services.env.home};
    // The answer may come after this object is gone, so the QPointer turns that case into a no-op;
    // a cancelled choice (no list) also adds nothing.
    m_services.chooseFolders(choice, [state = QPointer<AppState>(this)](std::optional<QStringList> picked) {
        if (state && picked)
            state->addIgnoredFolders(*picked);
    });
}

void AppState::refreshIgnoredFolderStates()
{
    // Each refresh takes a new round number. When a slower, older check finishes after a newer one
    // has started, its result is ignored at the round test below.
    const quint64 round = ++m_folderStateRound;
    runInBackground(toolPool(), this,
                    [folders = m_ignoredFolders, home = m_services.env.home] {
                        return missingIgnoredFolders(folders, home);
                    },
                    [this, round](const QSet<QString> &missing) {
        // Results from an outdated round are dropped, and so is an unchanged missing set, to avoid
        // an extra redraw.
        if (round != m_folderStateRound || missing == m_missingFolders)
            return;
        m_missingFolders = missing;
        emit ignoredFolderRowsChanged();
    });
}

QList<IgnoredFolderRow> AppState::ignoredFolderRows() const
{
    return tidwick::ignoredFolderRows(m_ignoredFolders, m_missingFolders, m_services.env.home);
}

} // namespace tidwick
