// Removing an application: its running instances are asked to quit, its
// launch agents unloaded, the chosen parts go through the one removal
// step, and what left the disk is recorded, reflected and reported.
#include "state/AppState.h"

#include "platform/LaunchAgents.h"
#include "state/AppList.h"
#include "state/Background.h"
#include "state/FreedSpace.h"
#include "state/Uninstall.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace tidwick {

// The quit requests of one removal; polled on the main thread.
struct QuitRequests {
    // An entry is null when there is no quitter to send the request.
    std::vector<std::unique_ptr<QuitRequest>> requests;

    bool allEnded() const
    {
        // A null request never counts as ended, so allEnded stays false until the poll rounds run
        // out. An empty list counts as all ended straight away.
        return std::all_of(requests.begin(), requests.end(),
                           [](const auto &request) { return request && request->hasEnded(); });
    }
};

// One removal: the application as the panel passed it and the parts it
// took when it started.
struct UninstallRun {
    // This is the application as it was passed in; later code compares it with m_apps by url.
    InstalledApp app;
    QList<AppPart> chosen;
    bool bundleChosen = false;

    // The paths are in the same order as chosen, which is the order that the FreedSpace figures
    // are indexed by.
    QStringList chosenPaths() const
    {
        QStringList paths;
        for (const AppPart &part : chosen)
            paths.append(part.url);
        return paths;
    }

    // Each target carries the part's identity along with its url.
    QList<RemovalTarget> chosenTargets() const
    {
        QList<RemovalTarget> targets;
        for (const AppPart &part : chosen)
            targets.append({part.url, part.identity});
        return targets;
    }
};

// Only the first app with this path is uninstalled; a path that is not listed does nothing.
void AppState::uninstallApp(const QString &path)
{
    for (const InstalledApp &app : m_apps)
        if (app.url == path)
            return uninstallSelectedApp(app);
}

void AppState::uninstallSelectedApp(const InstalledApp &app)
{
    const QList<AppPart> chosen = partsToRemove(app);
    // With nothing chosen, or with another uninstall already running, this returns before any
    // state changes.
    if (chosen.isEmpty() || m_isUninstalling)
        return;
    setIsUninstalling(true);
    setUninstallResult(std::nullopt);
    auto run = std::make_shared<UninstallRun>();
    run->app = app;
    run->chosen = chosen;
    // Whether the bundle is among the chosen parts decides if running instances must quit first.
    run->bundleChosen = choosesBundle(app, chosen);
    // Leftovers go while the application runs; only its own bundle waits.
    if (!run->bundleChosen)
        return unloadAndDiscard(run);
    // If the instances don't quit, the result is a failure, the flag is cleared, and nothing gets
    // removed.
    quitRunningInstances(app, [this, run](bool ended) {
        if (ended)
            return unloadAndDiscard(run);
        setUninstallResult(UninstallResult::failed(didNotQuitSentence(run->app.name)));
        setIsUninstalling(false);
    });
}

void AppState::quitRunningInstances(const InstalledApp &app, std::function<void(bool)> done)
{
    runInBackground(
        toolPool(), this,
        [running = m_services.env.runningApplications, quitter = m_services.quitter, app] {
            auto quits = std::make_shared<QuitRequests>();
            // Without a running-applications service there are no targets, so the quit step counts
            // as a success straight away.
            const QList<RunningApplication> targets =
                running ? quitTargets(app, running->applications()) : QList<RunningApplication>();
            // Without a way to ask, a running instance stays running.
            for (const RunningApplication &target : targets)
                quits->requests.push_back(quitter ? quitter->requestQuit(target) : nullptr);
            return quits;
        },
        [this, done = std::move(done)](std::shared_ptr<QuitRequests> quits) {
            // Polling starts on the main thread with zero sleeps so far.
            pollQuitRequests(quits, 0, done);
        });
}

void AppState::pollQuitRequests(const std::shared_ptr<QuitRequests> &requests, int sleeps,
                                std::function<void(bool)> done)
{
    // Ended requests are checked before the round limit, so requests that end on the very last
    // round still count as a success.
    if (requests->allEnded())
        return done(true);
    // For example, with quitPollRounds = 3, the check runs after 0, 1, 2 and 3 sleeps, and the
    // third sleep is followed by done(false).
    if (sleeps >= m_services.timing.quitPollRounds)
        return done(false);
    QTimer::singleShot(m_services.timing.quitPoll, this, [this, requests, sleeps, done = std::move(done)] {
        pollQuitRequests(requests, sleeps + 1, done);
    });
}

void AppState::unloadAndDiscard(const std::shared_ptr<UninstallRun> &run)
{
    // Launch agents are picked out by their part kind so they can be unloaded before any removal.
    QStringList agents;
    for (const AppPart &part : run->chosen)
        if (part.kind == launchAgentsKind)
            agents.append(part.url);
    const QStringList paths = run->chosenPaths();
    runInBackground(
        toolPool(), this,
        [paths, agents, launchctl = m_services.env.launchctlPath] {
            // The paths are measured before the agents are unloaded and before anything is
            // discarded, so the before figures show the disk untouched.
            FreedSpace before = FreedSpace::before(paths);
            for (const QString &agent : agents)
                bootoutLaunchAgent(launchctl, agent);
            return before;
        },
        [this, run](const FreedSpace &before) {
            // The removal step returns the outcome along with the after figures for the same
            // paths.
            discardAndLook(run->chosenTargets(), before,
                           [this, run](const RemovalOutcome &outcome, const FreedSpace &after) {
                               finishUninstall(run, outcome, after);
                           });
        });
}

void AppState::finishUninstall(const std::shared_ptr<UninstallRun> &run, const RemovalOutcome &outcome,
                               const FreedSpace &space)
{
    QList<bool> presentAfter;
    for (const PlaceFigures &place : space.places())
        presentAfter.append(place.presentAfter && !place.moved);  // what stands there now is new
    const UninstallTally tally = tallyRemoval(run->chosen, space.freed(), presentAfter);
    // The exclusion is cleared for every part of the app, not only the chosen ones.
    QSet<QString> excluded = m_excludedAppParts;
    for (const AppPart &part : run->app.parts)
        excluded.remove(part.url);
    setExcludedAppParts(excluded);
    // The app list is updated before the history write, and not only once the save is done.
    updateAppsAfterRemoval(run->app, tally.removed);
    // The uninstall is over once its entry is on disk, or known not to be.
    const auto finished = [this, run, tally, outcome](bool saved) {
        // The result is built only after the save result is known, so historyUnsaved can be filled
        // in.
        UninstallResult result = uninstallResultFor(run->app, run->chosen.size(), run->bundleChosen, tally, outcome);
        result.historyUnsaved = !saved && !outcome.trashed.isEmpty();
        setUninstallResult(result);
        refreshVolumeFigures();
        // The uninstalling flag is cleared last, after the result and the volume figures are in
        // place.
        setIsUninstalling(false);
    };
    // A part deleted in part took something off the disk too.
    if (!tally.removed.isEmpty() || tally.freedMB > 0)
        historyEntries(uninstallHistorySummary(run->app, tally), outcome.trashed, finished);
    else
        finished(true);
}

void AppState::updateAppsAfterRemoval(const InstalledApp &app, const QList<AppPart> &removed)
{
    // If nothing left the disk, the app list is left unchanged.
    if (removed.isEmpty())
        return;
    // If the bundle itself went, the whole app is dropped rather than losing only some of its
    // parts.
    if (choosesBundle(app, removed))
        return removeApp(app);
    QSet<QString> removedPaths;
    for (const AppPart &part : removed)
        removedPaths.insert(part.url);
    // The list may have been rescanned meanwhile: edit what it holds now.
    QList<InstalledApp> apps = m_apps;
    // The app is matched by url in the current list, and the edit is dropped if the app is no
    // longer listed.
    const auto listed = std::find_if(apps.begin(), apps.end(),
                                     [&](const InstalledApp &entry) { return entry.url == app.url; });
    if (listed == apps.end())
        return;
    *listed = withoutParts(*listed, removedPaths);
    setApps(apps);
}

void AppState::removeApp(const InstalledApp &app)
{
    QList<InstalledApp> kept = m_apps;
    // Every entry with this url is removed.
    kept.removeIf([&](const InstalledApp &entry) { return entry.url == app.url; });
    setApps(kept);
    const QList<InstalledApp> visible = visibleApps();
    // The selection moves to the first visible app, or to nothing when no app is visible.
    setSelectedAppID(visible.isEmpty() ? std::nullopt : std::optional<QString>(visible.first().url));
}

bool AppState::isAppRunning(const InstalledApp &app) const
{
    return runsNow(app, m_services.env.runningApplications.get());
}

bool AppState::isAppRunning(const QString &path) const
{
    const auto listed = std::find_if(m_apps.begin(), m_apps.end(),
                                     [&](const InstalledApp &app) { return app.url == path; });
    // A path that is not listed is reported as not running.
    return listed != m_apps.end() && isAppRunning(*listed);
}

QVariant AppState::uninstallResultValue() const
{
    // The result is passed on in the form that uninstallResultMap builds from the current
    // m_uninstallResult.
    return uninstallResultMap(m_uninstallResult);
}

} // namespace tidwick
