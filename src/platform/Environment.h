#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tidwick {

class ApplicationLocator;
class FileMetadata;
class RunningApplications;

// Everything a scanner may learn about the machine it runs on. No scanner
// reads a global; tests build one over a fixture folder and fake tools.
struct Environment {
    QString home;        // the user's home folder
    QString systemRoot;  // prefix for /Applications, /Library, /Users, /opt ("/" normally)
    QString ownBundleId;

    QString xcrunPath;
    QString diskutilPath;
    QString launchctlPath;
    QStringList dockerCandidates;

    std::shared_ptr<const Clock> clock;

    // Platform services; forRoot gives the real ones, tests swap in fakes.
    std::shared_ptr<RunningApplications> runningApplications;
    std::shared_ptr<FileMetadata> fileMetadata;
    std::shared_ptr<ApplicationLocator> applicationLocator;  // over the application folders

    // The running process's view: $HOME, "/" or $TIDWICK_ROOT, the real tools.
    static Environment fromProcess();
    // A test or sample environment: home and root given, tools looked up under the root.
    static Environment forRoot(const QString &home, const QString &systemRoot);

    // A system path such as "/Applications" under systemRoot.
    QString rootPath(const QString &absolutePath) const;
    // A path relative to the home folder.
    QString homePath(const QString &relativePath) const;
    QDateTime now() const;
    // The folders applications are installed in: /Applications and ~/Applications.
    QStringList applicationFolders() const;
};

inline const QString ownBundleIdentifier = QStringLiteral("app.tidwick.Tidwick");

} // namespace tidwick
