// The developer files screen's words and figures as it reads them, and its
// actions.
#include "state/AppState.h"

#include "model/DistinctPaths.h"
#include "model/Formatters.h"
#include "state/DeveloperTexts.h"

namespace tidwick {

namespace {

const QString developerSweepLabel = QStringLiteral("Developer sweep");

} // namespace

// Either signal sends devSweepAbilityChanged again. Because the two canSweep methods read
// m_isSweeping, their readers ask again whenever a sweep starts or ends.
void AppState::connectDeveloperNotices()
{
    for (auto changed : {&AppState::devReviewChanged, &AppState::isSweepingChanged})
        connect(this, changed, this, &AppState::devSweepAbilityChanged);
}

void AppState::showDeveloperFiles()
{
    // Scans only while no sections have been read. An empty list of sections still counts as read,
    // so showing the screen again does not scan again.
    if (!m_devSections)
        scanDeveloper();
}

void AppState::toggleDevItem(const QString &id)
{
    // Flips one id: a selected id is deselected and any other id is selected. It uses the same
    // setDevItemsSelected path that handles several ids.
    setDevItemsSelected({id}, !m_devSelection.contains(id));
}

void AppState::sweepAllSafeDevItems()
{
    // Both sweeps pass developerSweepLabel to sweepSelected and differ only in the items they give
    // it.
    sweepSelected(safeDevItems(), developerSweepLabel);
}

void AppState::sweepSelectedDevItems()
{
    sweepSelected(selectedDevItems(), developerSweepLabel);
}

QString AppState::devListStateText() const
{
    return toRawValue(devListState(m_devSections));
}

QVariantList AppState::devSectionCardList() const
{
    return m_devSections ? devSectionCards(*m_devSections) : QVariantList();
}

QString AppState::devTotalText() const
{
    return megabytesText(megabytesCountedOnce(allDevItems()));
}

QString AppState::devSummaryText() const
{
    return tidwick::devSummaryText(megabytesCountedOnce(safeDevItems()));
}

QString AppState::devSweepAllLabel() const
{
    return tidwick::devSweepAllLabel(megabytesCountedOnce(safeDevItems()));
}

QString AppState::devSelectedSizeText() const
{
    return megabytesText(megabytesCountedOnce(selectedDevItems()));
}

QString AppState::devSelectedCountText() const
{
    return itemCountText(selectedDevItems().size());
}

QString AppState::devFooterNote() const
{
    // Nothing could show an item: the footer says so until the next action.
    return m_openProblem ? m_openProblem->sentence : tidwick::devFooterNote(m_sweepProblem);
}

QString AppState::devRemoveLabel() const
{
    return tidwick::devRemoveLabel(m_alwaysUseTrash);
}

bool AppState::canSweepAllSafeDevItems() const
{
    // The total passed here is the same figure devSummaryText and devSweepAllLabel show, so the
    // button's state matches its label.
    return canSweepAllSafe(megabytesCountedOnce(safeDevItems()), m_isSweeping);
}

bool AppState::canSweepSelectedDevItems() const
{
    return canSweepSelected(selectedDevItems().size(), m_isSweeping);
}

} // namespace tidwick
