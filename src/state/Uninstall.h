#pragma once

#include "model/InstalledApp.h"
#include "model/Results.h"
#include "platform/FileRemoval.h"
#include "platform/RunningApplications.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

namespace tidwick {

// The rules of removing an application: which part is the application
// itself, which running applications are it, what went, and the sentences.

// The part is the application's own bundle: its path is the application's
// path. (Any other folder that happens to end in ".app" is a leftover.)
bool isBundlePart(const InstalledApp &app, const AppPart &part);
bool choosesBundle(const InstalledApp &app, const QList<AppPart> &parts);

// A running application is this application when it runs from inside this
// very bundle, a helper application nested in it included. Another copy
// that shares the identifier is not: removing this bundle leaves it whole.
bool isRunningInstance(const RunningApplication &running, const InstalledApp &app);

// The running applications to ask to quit, in the order given: exactly
// those that are this application by isRunningInstance.
QList<RunningApplication> quitTargets(const InstalledApp &app, const QList<RunningApplication> &running);
// The application runs now: a removal of its bundle would ask something to
// quit, so the panel's question and the removal never disagree. Reads /proc.
bool runsNow(const InstalledApp &app, const RunningApplications *running);

// What a removal took away: the chosen parts gone from the disk afterwards,
// and the megabytes that left it, from what each part's removal freed (see
// FreedSpace: a part deleted in part counts what it lost), never the size
// the scan measured.
struct UninstallTally {
    QList<AppPart> removed;
    double freedMB = 0;
};
UninstallTally tallyRemoval(const QList<AppPart> &chosen, const QList<qint64> &freed, const QList<bool> &presentAfter);

QString didNotQuitSentence(const QString &name);
// "Uninstalled Name · 230 MB" or "Name leftovers · 230 MB".
QString uninstallHistorySummary(const InstalledApp &app, const UninstallTally &tally);
UninstallResult uninstallResultFor(const InstalledApp &app, qsizetype chosenCount, bool bundleChosen,
                                   const UninstallTally &tally, const RemovalOutcome &outcome);

// The application less every part whose path is among `paths`.
InstalledApp withoutParts(const InstalledApp &app, const QSet<QString> &paths);

// What the result banner reads: kind ("removed" or "failed"), name, mb,
// mbText, wholeApp, usedTrash and the sentence; undefined when there is none.
QVariant uninstallResultMap(const std::optional<UninstallResult> &result);

} // namespace tidwick
