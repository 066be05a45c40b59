// The sweep run: removing the chosen items, counting what came free, and
// the texts and notices that follow it.
#include "state/AppState.h"

#include "model/Formatters.h"
#include "model/PropertyChange.h"
#include "platform/ToolRunner.h"
#include "platform/RemovalChecks.h"
#include "state/Background.h"
#include "state/DayChange.h"
#include "state/FreedSpace.h"
#include "state/SweepReview.h"

#include <QTimer>
#include <utility>

namespace tidwick {

namespace {

// A tool's own clean-up command may take this long before it is ended.
constexpr double commandLimitSeconds = 600;

// What the walks around a removal learn: each item's facts, and every
// part's figures for what left the disk.
struct SweepFacts {
    QList<ItemFacts> items;
    FreedSpace space;
};

// Before the removal: what is at each part's path, all parts measured in one walk.
SweepFacts factsBefore(const QList<CleanupItem> &items)
{
    QStringList paths;
    for (const CleanupItem &item : items)
        for (const CleanupPart &part : item.action.parts)
            paths.append(part.url);
    SweepFacts facts{QList<ItemFacts>(items.size()), FreedSpace::before(paths)};
    qsizetype at = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        for (qsizetype part = 0; part < items.at(i).action.parts.size(); ++part, ++at)
            facts.items[i].presentBefore.append(facts.space.places().at(at).presentBefore);
    return facts;
}

// After the removal: what each part lost and what is left of it, then the
// commands, one after another in item order.
QList<ItemFacts> factsAfter(const QList<CleanupItem> &items, SweepFacts before,
                            const QMap<QString, QString> &trashed, bool usedTrash)
{
    before.space.after(trashed, usedTrash);
    QList<ItemFacts> facts = std::move(before.items);
    qsizetype at = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        for (qsizetype part = 0; part < items.at(i).action.parts.size(); ++part, ++at) {
            facts[i].presentAfter.append(before.space.places().at(at).presentAfter);
            facts[i].moved.append(before.space.places().at(at).moved);
            facts[i].bytesFreed.append(before.space.freed().at(at));
            facts[i].bytesLeft.append(before.space.bytesLeft(at));
        }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CleanupAction &action = items.at(i).action;
        if (!action.isCommand())
            continue;
        const auto result = runTool(action.executable, action.arguments, commandLimitSeconds);
        facts[i].commandStatus = result ? std::optional<int>(result->status) : std::nullopt;
    }
    return facts;
}

QSet<QString> withoutIds(QSet<QString> selection, const QSet<QString> &removed)
{
    selection.subtract(removed);
    return selection;
}

} // namespace

void AppState::performSweep(const QList<CleanupItem> &items, const std::optional<QString> &label,
                            std::function<void(const SweepOutcome &)> done)
{
    // Parts inside ignored folders are never touched, whatever list the
    // caller held on to.
    const QList<CleanupItem> swept = currentIgnoreList().filterItems(items);
    runInBackground(toolPool(), this, [swept] { return factsBefore(swept); },
                    [this, swept, label, done](const SweepFacts &before) {
        const auto removed = [this, swept, label, done, before](const RemovalOutcome &removal) {
            runInBackground(toolPool(), this,
                            [swept, before, trashed = removal.trashed, usedTrash = removal.usedTrash] {
                                return factsAfter(swept, before, trashed, usedTrash);
                            },
                            [this, swept, label, done, removal](const QList<ItemFacts> &facts) {
                SweepTally tally = tallySweep(swept, facts, removal.trashed, removal.usedTrash, removal.warnings);
                // What was left alone on purpose is told so, not guessed in use.
                if (removal.error && isLeftAloneSentence(*removal.error))
                    tally.outcome.failureReason = removal.error;
                finishSweep(label, swept, tally, done);
            });
        };
        const QList<RemovalTarget> targets = trashPartTargets(swept);
        if (targets.isEmpty())
            removed(RemovalOutcome{{}, std::nullopt, false, nullptr});
        else
            discard(targets, removed);
    });
}

void AppState::finishSweep(const std::optional<QString> &label, const QList<CleanupItem> &swept,
                           const SweepTally &tally, const std::function<void(const SweepOutcome &)> &done)
{
    const SweepOutcome &outcome = tally.outcome;
    const QSet<QString> left =
        pruneSweptItems(outcome.removedIDs, tally.updatedItems, GoneParts(swept, outcome.removedIDs, tally.updatedItems))
        + outcome.removedIDs;
    setSweepSelection(withoutIds(m_sweepSelection, left));
    setDevSelection(withoutIds(m_devSelection, left));
    // The sweep is over once its entry is on disk, or known not to be.
    const auto finished = [this, done, outcome](bool saved) {
        refreshVolumeFigures();
        SweepOutcome result = outcome;
        result.historyUnsaved = !saved && !outcome.trashed.isEmpty();
        if (done)
            done(result);
    };
    // Only a sweep that took something off the disk is a sweep to date and
    // record; a part that went while its item stayed still needs its entry
    // to be put back.
    if (outcome.goneCount > 0 || !outcome.trashed.isEmpty()) {
        setLastSweptAt(now());
        historyEntries(sweepSummary(label, int(outcome.removedIDs.size()), outcome.freedBytes),
                       outcome.trashed, finished);
    } else {
        finished(true);
    }
}

QSet<QString> AppState::pruneSweptItems(const QSet<QString> &removedIDs,
                                        const QMap<QString, CleanupItem> &updatedItems, const GoneParts &gone)
{
    // The lists as they stand now: a scan may have replaced them meanwhile.
    QSet<QString> listed = idsOf(allSweepItems()) + idsOf(allDevItems());
    setCrumbItems(pruneItems(m_crumbItems, removedIDs, updatedItems, gone));
    setDownloadItems(pruneItems(m_downloadItems, removedIDs, updatedItems, gone));
    setLeftoverItems(pruneItems(m_leftoverItems, removedIDs, updatedItems, gone));
    setBackupItems(pruneItems(m_backupItems, removedIDs, updatedItems, gone));
    setDevSections(m_devSections ? std::optional(pruneSections(*m_devSections, removedIDs, updatedItems, gone))
                                 : std::nullopt);
    pruneGoneFiles(gone);
    return listed.subtract(idsOf(allSweepItems()) + idsOf(allDevItems()));
}

// A large file that a sweep took (an installer in Downloads) is gone from
// the large files too.
void AppState::pruneGoneFiles(const GoneParts &gone)
{
    if (gone.isEmpty())
        return;
    QList<LargeFile> kept;
    QSet<QString> went;
    for (const LargeFile &file : std::as_const(m_files)) {
        if (gone.holds(file.url, file.realPlace, file.identity))
            went.insert(file.url);
        else
            kept.append(file);
    }
    if (went.isEmpty())
        return;
    setFiles(kept);
    setFileSelection(m_fileSelection - went);
}

void AppState::sweepSelected(const QList<CleanupItem> &items, const std::optional<QString> &label)
{
    if (items.isEmpty() || m_isSweeping)
        return;
    setIsSweeping(true);
    setSweepProblem(std::nullopt);
    performSweep(items, label, [this](const SweepOutcome &outcome) {
        setIsSweeping(false);
        if (const auto sentence = sweepProblemSentence(outcome))
            setSweepProblem(sentence);
        if (outcome.freedBytes < 1)
            return;
        setFreedMB(megabytes(outcome.freedBytes));
        setSweptToTrash(outcome.freedOnlyIntoTrash);
        setSweptSomeToTrash(!outcome.trashed.isEmpty());
        setSelection(SidebarItem::overview);
        setScanPhase(ScanPhase::success);
    });
}

void AppState::sweepSelected(const QVariantList &items, const QString &label)
{
    QList<CleanupItem> list;
    for (const QVariant &item : items)
        if (item.canConvert<CleanupItem>())
            list.append(item.value<CleanupItem>());
    sweepSelected(list, label.isEmpty() ? std::nullopt : std::optional<QString>(label));
}

QString AppState::lastSweptText() const
{
    if (!m_lastSweptAt)
        return QStringLiteral("Not swept yet");
    return QStringLiteral("Last swept ") + relativeDayText(m_lastSweptAt, now()).toLower();
}

void AppState::setSweptToTrash(bool value)
{
    changeProperty(this, m_sweptToTrash, value, &AppState::sweptToTrashChanged);
}

void AppState::setSweptSomeToTrash(bool value)
{
    changeProperty(this, m_sweptSomeToTrash, value, &AppState::sweptToTrashChanged);
}

void AppState::connectRemovalNotices()
{
    connect(this, &AppState::lastSweptAtChanged, this, &AppState::lastSweptTextChanged);
    for (auto changed : {&AppState::historyChanged, &AppState::restoreProblemChanged})
        connect(this, changed, this, &AppState::historyRowsChanged);
    connect(this, &AppState::historyChanged, this, &AppState::refreshHistoryStates);
    m_watchedDay = now().toLocalTime().date();
    QTimer::singleShot(delayUntilNextDay(now()), this, &AppState::checkDayChange);
    refreshHistoryStates();
}

// "Today" turns into "yesterday" at midnight without any other change.
void AppState::checkDayChange()
{
    const QDate today = now().toLocalTime().date();
    if (today != m_watchedDay) {
        m_watchedDay = today;
        emit lastSweptTextChanged();
        emit historyRowsChanged();
    }
    QTimer::singleShot(delayUntilNextDay(now()), this, &AppState::checkDayChange);
}

} // namespace tidwick
