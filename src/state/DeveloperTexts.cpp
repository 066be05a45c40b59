/*
 * Turns the developer-files scan results and sweep state into the strings, flags and QVariant maps
 * the screen shows. devListState reads an absent section list as a search still under way.
 * devSectionCards nests one map per item inside one map per section, under the keys the cards bind
 * to. The other functions map figures such as the safe megabytes or the ticked count to labels and
 * enabled flags.
 */
#include "state/DeveloperTexts.h"

#include "model/DistinctPaths.h"
#include "model/Formatters.h"

#include <QVariantMap>

namespace tidwick {

DevListState devListState(const std::optional<QList<DevSection>> &sections)
{
    // Absent means no developer scan has ended; present but empty means one ended and found
    // nothing.
    if (!sections)
        return DevListState::looking;
    return sections->isEmpty() ? DevListState::empty : DevListState::sections;
}

QString toRawValue(DevListState state)
{
    switch (state) {
    case DevListState::looking:
        return QStringLiteral("looking");
    case DevListState::empty:
        return QStringLiteral("empty");
    case DevListState::sections:
        // sections breaks out of the switch, so the final return also covers a value outside the
        // enum.
        break;
    }
    return QStringLiteral("sections");
}

QString devSweepAllLabel(double safeMB)
{
    return QStringLiteral("Sweep All Safe Items \u00B7 ") + megabytesText(safeMB);
}

QString devSummaryText(double safeMB)
{
    return QStringLiteral("of developer files. ") + megabytesText(safeMB)
           + QStringLiteral(" of it rebuilds itself or downloads again when a project needs it.");
}

QString devFooterNote(const std::optional<QString> &sweepProblem)
{
    // A sweep problem replaces the standing note entirely instead of being added to it.
    return sweepProblem.value_or(QStringLiteral("Archives and anything used today are never pre-selected."));
}

QString devRemoveLabel(bool alwaysUseTrash)
{
    return alwaysUseTrash ? QStringLiteral("Move Selected to Trash") : QStringLiteral("Delete Selected");
}

bool canSweepAllSafe(double safeMB, bool isSweeping)
{
    // Zero safe megabytes disables the button, and so does a running sweep.
    return safeMB > 0 && !isSweeping;
}

bool canSweepSelected(qsizetype selectedCount, bool isSweeping)
{
    return selectedCount > 0 && !isSweeping;
}

namespace {

QVariantMap rowOf(const CleanupItem &item)
{
    // safety goes out as its integer value, and sizeText converts the item's bytes to megabytes
    // before formatting them.
    return {
        {QStringLiteral("id"), item.id},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("location"), item.location},
        {QStringLiteral("lastUsed"), item.lastUsed},
        {QStringLiteral("sizeText"), megabytesText(megabytes(item.bytes))},
        {QStringLiteral("safety"), int(item.safety)},
        {QStringLiteral("revealPath"), item.revealPath()},
    };
}

} // namespace

QVariantList devSectionCards(const QList<DevSection> &sections)
{
    QVariantList cards;
    cards.reserve(sections.size());
    for (const DevSection &section : sections) {
        QVariantList rows;
        rows.reserve(section.items.size());
        for (const CleanupItem &item : section.items)
            rows.append(rowOf(item));
        // The card's sizeText comes from megabytesCountedOnce over all the section's items, not
        // from adding up the rows' texts.
        cards.append(QVariantMap{
            {QStringLiteral("id"), section.id},
            {QStringLiteral("name"), section.name},
            {QStringLiteral("icon"), section.icon},
            {QStringLiteral("subtitle"), section.subtitle},
            {QStringLiteral("sizeText"), megabytesText(megabytesCountedOnce(section.items))},
            {QStringLiteral("rows"), rows},
        });
    }
    return cards;
}

} // namespace tidwick
