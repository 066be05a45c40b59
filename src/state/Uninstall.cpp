/*
 * Decides which parts and running applications belong to an installed application's bundle, and
 * words the outcome of removing them. Paths are compared after standardizedPath, with the
 * link-resolved bundle path added, so quitTargets, runsNow and isRunningInstance share one rule.
 * tallyRemoval turns per-part freed bytes and after-states into an UninstallTally. resultOfRemoval
 * and uninstallHistorySummary read that tally, and uninstallResultMap turns a result into the
 * banner's map.
 */
#include "state/Uninstall.h"

#include "model/Formatters.h"
#include "model/IgnoreList.h"

#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

namespace tidwick {

namespace {

// The paths the bundle goes by: as listed, and with links resolved, which
// is how /proc names what runs from a bundle in a linked ~/Applications.
QStringList bundleLocations(const InstalledApp &app)
{
    QStringList locations{standardizedPath(app.url)};
    // Qt's canonicalFilePath returns empty text when the path does not exist, which leaves only
    // the listed path.
    const QString resolved = QFileInfo(app.url).canonicalFilePath();
    // The resolved path is added only when it differs, so one bundle never appears twice.
    if (!resolved.isEmpty() && resolved != locations.first())
        locations.append(resolved);
    return locations;
}

bool runsFromBundle(const RunningApplication &running, const QStringList &locations)
{
    // A running application without a bundle path never matches.
    if (running.bundlePath.isEmpty())
        return false;
    const QString path = standardizedPath(running.bundlePath);
    return std::any_of(locations.begin(), locations.end(), [&](const QString &bundle) {
        // The slash keeps "/X/Foo.app" from matching "/X/Foo.app2", while a nested helper such as
        // "/X/Foo.app/Contents/Helpers/H.app" still matches.
        return path == bundle || path.startsWith(bundle + QLatin1Char('/'));
    });
}

QString removedSentence(const UninstallResult &result)
{
    // Only a result that took the bundle is named after the application; any other reads
    // "Leftovers".
    const QString subject = result.wholeApp ? result.name : QStringLiteral("Leftovers");
    const QString size = megabytesText(result.mb);
    if (result.usedTrash)
        return subject + QStringLiteral(" moved to the Trash. Empty it to free ") + size + QLatin1Char('.');
    return subject + QStringLiteral(" deleted. ") + size + QStringLiteral(" freed.");
}

UninstallResult resultOfRemoval(const InstalledApp &app, qsizetype chosenCount, bool bundleChosen,
                                const UninstallTally &tally, const RemovalOutcome &outcome)
{
    const qsizetype removed = tally.removed.size();
    // Success means every chosen part is gone afterwards, whatever was freed.
    if (removed == chosenCount)
        return UninstallResult::removed(app.name, tally.freedMB, bundleChosen, outcome.usedTrash);
    // Some parts went: the count of each is given, with the verb set by whether the Trash was
    // used.
    if (removed > 0) {
        return UninstallResult::failed((outcome.usedTrash ? QStringLiteral("Moved ") : QStringLiteral("Deleted "))
                                       + QString::number(removed) + QStringLiteral(" of ")
                                       + QString::number(chosenCount)
                                       + QStringLiteral(" items. The rest couldn’t be removed."));
    }
    // A folder deleted in part: what left the disk is told, not "nothing".
    // (The Trash takes a part whole or not at all: nothing it left frees anything.)
    if (tally.freedMB > 0 && !outcome.usedTrash)
        return UninstallResult::failed(QStringLiteral("Deleted ") + megabytesText(tally.freedMB) + QStringLiteral(" of ")
                                       + app.name + QStringLiteral(". The rest couldn’t be removed."));
    // Nothing went and nothing is reported freed: the removal's own error is given, else a
    // default.
    const QString what = outcome.usedTrash ? QStringLiteral("move ") + app.name + QStringLiteral(" to the Trash")
                                           : QStringLiteral("delete ") + app.name;
    return UninstallResult::failed(QStringLiteral("Couldn’t ") + what + QStringLiteral(". ")
                                   + outcome.error.value_or(QStringLiteral("Nothing was moved.")));
}

} // namespace

bool isBundlePart(const InstalledApp &app, const AppPart &part)
{
    return standardizedPath(part.url) == standardizedPath(app.url);
}

bool choosesBundle(const InstalledApp &app, const QList<AppPart> &parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const AppPart &part) { return isBundlePart(app, part); });
}

bool isRunningInstance(const RunningApplication &running, const InstalledApp &app)
{
    return runsFromBundle(running, bundleLocations(app));
}

QList<RunningApplication> quitTargets(const InstalledApp &app, const QList<RunningApplication> &running)
{
    const QStringList locations = bundleLocations(app);
    QList<RunningApplication> targets;
    for (const RunningApplication &candidate : running)
        if (runsFromBundle(candidate, locations))
            targets.append(candidate);
    return targets;
}

bool runsNow(const InstalledApp &app, const RunningApplications *running)
{
    return running && !quitTargets(app, running->applications()).isEmpty();
}

UninstallTally tallyRemoval(const QList<AppPart> &chosen, const QList<qint64> &freed, const QList<bool> &presentAfter)
{
    UninstallTally tally;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        // A part with no after-state counts as still present, so it is not listed as removed.
        if (!presentAfter.value(i, true))
            tally.removed.append(chosen.at(i));
        // Every part's freed megabytes are added, gone or not, so a folder deleted in part still
        // counts what it lost.
        tally.freedMB += megabytes(freed.value(i, 0));
    }
    return tally;
}

QString didNotQuitSentence(const QString &name)
{
    return name + QStringLiteral(" didn’t quit. Quit it yourself, then try again.");
}

QString uninstallHistorySummary(const InstalledApp &app, const UninstallTally &tally)
{
    // The label follows the parts actually removed, not those chosen: a bundle that stayed reads
    // as leftovers.
    const QString label = choosesBundle(app, tally.removed) ? QStringLiteral("Uninstalled ") + app.name
                                                            : app.name + QStringLiteral(" leftovers");
    return label + QStringLiteral(" · ") + megabytesText(tally.freedMB);
}

UninstallResult uninstallResultFor(const InstalledApp &app, qsizetype chosenCount, bool bundleChosen,
                                   const UninstallTally &tally, const RemovalOutcome &outcome)
{
    UninstallResult result = resultOfRemoval(app, chosenCount, bundleChosen, tally, outcome);
    // Warnings are attached on every path, success or failure.
    result.warnings = outcome.warnings.values();
    return result;
}

InstalledApp withoutParts(const InstalledApp &app, const QSet<QString> &paths)
{
    InstalledApp kept = app;
    // Paths are matched exactly as written, with no standardizing.
    kept.parts.removeIf([&](const AppPart &part) { return paths.contains(part.url); });
    return kept;
}

QVariant uninstallResultMap(const std::optional<UninstallResult> &result)
{
    if (!result)
        return {};
    // Any kind other than removed maps to "failed".
    const bool removed = result->kind == UninstallResult::Kind::removed;
    return QVariantMap{
        {QStringLiteral("kind"), removed ? QStringLiteral("removed") : QStringLiteral("failed")},
        {QStringLiteral("name"), result->name},
        {QStringLiteral("mb"), result->mb},
        {QStringLiteral("mbText"), megabytesText(result->mb)},
        {QStringLiteral("wholeApp"), result->wholeApp},
        {QStringLiteral("usedTrash"), result->usedTrash},
        {QStringLiteral("sentence"),
         withHistoryUnsaved(withWarnings(removed ? removedSentence(*result) : result->message, result->warnings),
                            result->historyUnsaved)},
    };
}

} // namespace tidwick
