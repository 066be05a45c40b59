#pragma once

#include "model/CleanupItem.h"
#include "model/Formatters.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tidwick {

// The words and figures of the developer files screen. Pure rules, worded
// here so that the screen only places them.

// What the screen's list shows: the search under way (no developer scan has
// ended yet), that nothing was found, or the sections.
enum class DevListState { looking, empty, sections };
DevListState devListState(const std::optional<QList<DevSection>> &sections);
QString toRawValue(DevListState state);

// "Sweep All Safe Items · 2.4 GB" and the summary beside the total.
QString devSweepAllLabel(double safeMB);
QString devSummaryText(double safeMB);

// The footer's note: the last sweep's problem, when there is one.
QString devFooterNote(const std::optional<QString> &sweepProblem);
QString devRemoveLabel(bool alwaysUseTrash);

// Nothing safe to sweep (or nothing ticked) and a running sweep both
// disable the matching button.
bool canSweepAllSafe(double safeMB, bool isSweeping);
bool canSweepSelected(qsizetype selectedCount, bool isSweeping);

// The sections as their cards show them: id, name, icon, subtitle and
// sizeText, and rows with id, name, location, lastUsed, sizeText, safety
// and revealPath (empty when the item has no place to show).
QVariantList devSectionCards(const QList<DevSection> &sections);

} // namespace tidwick
