// The overview's words and figures as the screens read them, and the
// category cards' action.
#include "state/AppState.h"

#include "model/Formatters.h"
#include "state/OverviewTexts.h"
#include "state/ScanRules.h"

namespace tidwick {

// Forwards the finer change signals to the two coarse ones the screens read. Found totals, sweep
// review or access status trigger overviewChanged. Disk or access changes trigger diskNoteChanged.
// fullDiskAccessChanged feeds both.
void AppState::connectOverviewNotices()
{
    for (auto changed : {&AppState::foundChanged, &AppState::sweepReviewChanged,
                         &AppState::fullDiskAccessChanged})
        connect(this, changed, this, &AppState::overviewChanged);
    for (auto changed : {&AppState::diskChanged, &AppState::fullDiskAccessChanged})
        connect(this, changed, this, &AppState::diskNoteChanged);
}

QString AppState::totalFoundText() const
{
    return megabytesText(totalFoundMB());
}

double AppState::scanProgress() const
{
    // Progress depends only on how many categories have finished, not on which ones.
    return tidwick::scanProgress(m_finishedCategories.size());
}

QVariantList AppState::scanRows() const
{
    QVariantList rows;
    // Gives one row per category, in allScanCategories order, whether finished or not. The status
    // text depends on finished, the access status and the category's found size together.
    for (ScanCategory category : allScanCategories) {
        const bool finished = m_finishedCategories.contains(category);
        rows.append(QVariantMap{
            {QStringLiteral("category"), toRawValue(category)},
            {QStringLiteral("label"), categoryFace(category).rowLabel},
            {QStringLiteral("finished"), finished},
            {QStringLiteral("status"), scanRowStatus(category, finished, m_fullDiskAccess, foundMB(category))},
        });
    }
    return rows;
}

QString AppState::resultsTitle() const
{
    return tidwick::resultsTitle(readyMB());
}

QString AppState::resultsSubtitle() const
{
    return tidwick::resultsSubtitle(readyMB(), allFoundMB());
}

QVariantList AppState::categoryCards() const
{
    QVariantList cards;
    for (ScanCategory category : allScanCategories) {
        const CategoryFace &face = categoryFace(category);
        // locked comes from the current access status, so a card can lock or unlock between reads
        // without its findings changing.
        const bool locked = needsAccess(category, m_fullDiskAccess);
        QString description = face.description;
        // Leftovers and backups replace the card's fixed description with one built from their
        // current findings. Leftovers use the item count; backups use the access status and the
        // items themselves.
        if (category == ScanCategory::leftovers)
            description = leftoversDescription(m_leftoverItems.size());
        else if (category == ScanCategory::backups)
            description = backupsDescription(m_fullDiskAccess, m_backupItems);
        cards.append(QVariantMap{
            {QStringLiteral("category"), toRawValue(category)},
            {QStringLiteral("symbol"), face.symbol},
            {QStringLiteral("title"), face.title},
            {QStringLiteral("sizeText"), categorySizeText(category, m_fullDiskAccess, foundMB(category))},
            {QStringLiteral("description"), description},
            {QStringLiteral("needsAccess"), locked},
            {QStringLiteral("actionLabel"), categoryActionLabel(locked)},
        });
    }
    return cards;
}

QString AppState::freedText() const
{
    return freedSentence(m_freedMB);
}

QString AppState::sweepDestinationNote() const
{
    return tidwick::sweepDestinationNote(m_sweptToTrash, m_sweptSomeToTrash);
}

QString AppState::diskUsedText() const
{
    return tidwick::diskUsedText(m_disk);
}

QString AppState::diskFreeText() const
{
    return tidwick::diskFreeText(m_disk);
}

QString AppState::diskFreeSizeText() const
{
    return diskSizeText(m_disk.freeBytes);
}

QVariantList AppState::diskSlices() const
{
    QVariantList slices;
    for (const DiskUsage::Slice &slice : m_disk.slices()) {
        // The byte count goes into the map as a double.
        slices.append(QVariantMap{
            {QStringLiteral("id"), slice.id()},
            {QStringLiteral("kind"), slice.kindName()},
            {QStringLiteral("bytes"), double(slice.bytes)},
            {QStringLiteral("label"), diskSliceLabel(slice)},
            {QStringLiteral("sizeText"), diskSizeText(slice.bytes)},
            {QStringLiteral("colorName"), diskSliceColorName(slice)},
        });
    }
    return slices;
}

bool AppState::showsDiskAccessNote() const
{
    return tidwick::showsDiskAccessNote(m_disk, m_fullDiskAccess);
}

void AppState::openCategory(int value)
{
    // value is a raw number from the screens, cast without a range check. A number outside the
    // handled categories reaches the default case and changes nothing.
    const auto category = static_cast<ScanCategory>(value);
    switch (category) {
    case ScanCategory::developer:
        setSelection(SidebarItem::developer);
        return;
    case ScanCategory::largeFiles:
        // The same files the card counts, whatever the screen showed before.
        setFileMinMB(100);
        setFileMinMonths(staleFilePeriods);
        setFileKind(std::nullopt);
        setSelection(SidebarItem::large);
        return;
    case ScanCategory::backups:
        // A backups card still locked opens the system settings and its access watch instead of
        // the sweep screen.
        if (needsAccess(category, m_fullDiskAccess)) {
            openFullDiskAccessSettings();
            return;
        }
        break;
    // Crumbs and leftovers, and backups once access allows, all end on the sweep screen below.
    case ScanCategory::crumbs:
    case ScanCategory::leftovers:
        break;
    default:
        return;  // not a category
    }
    setSelection(SidebarItem::sweep);
}

void AppState::openSweepReview()
{
    setSelection(SidebarItem::sweep);
}

} // namespace tidwick
