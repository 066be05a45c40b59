/*
 * Finds the current user's running applications by listing a /proc-style root: numeric entries
 * owned by the real uid whose exe link leads into an application bundle, each bundle's identifier
 * read once per call. bundleIdentifiers gathers the identifiers of whatever applications()
 * returns.
 */
#include "platform/RunningApplications.h"

#include "platform/AppBundles.h"
#include "platform/FolderListing.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Only all-digit names are processes; empty is refused and entries such as "self" are skipped.
bool isProcessID(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<QString> processExecutable(const QString &processFolder)
{
    const QByteArray link = QFile::encodeName(processFolder + QStringLiteral("/exe"));
    // readlink does not terminate the text; a length filling the whole buffer may be cut short, so
    // it is refused along with errors and empty links.
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return std::nullopt;
    // Cut to what readlink wrote; the chop below removes the ten characters of " (deleted)".
    target.truncate(length);
    // An application updated while it runs still runs from its old bundle
    // path; the kernel only marks the replaced file.
    if (target.endsWith(" (deleted)"))
        target.chop(10);
    return QFile::decodeName(target);
}

QSet<QString> RunningApplications::bundleIdentifiers() const
{
    QSet<QString> identifiers;
    for (const RunningApplication &app : applications())
        if (app.bundleID)
            identifiers.insert(*app.bundleID);
    return identifiers;
}

ProcessRunningApplications::ProcessRunningApplications(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

QList<RunningApplication> ProcessRunningApplications::applications() const
{
    const uid_t uid = ::getuid();
    QList<RunningApplication> apps;
    QHash<QString, std::optional<QString>> identifiers;  // helpers share a bundle
    for (const QString &name : listFolder(m_procRoot, HiddenEntries::skip).value_or(QStringList())) {
        if (!isProcessID(name))
            continue;
        const QString folder = m_procRoot + QLatin1Char('/') + name;
        struct stat st;
        // The folder's owner is the process's owner; other users' processes, and processes gone
        // since the listing, are skipped.
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid != uid)
            continue;
        const auto executable = processExecutable(folder);
        const auto bundle = executable ? enclosingApplicationBundle(*executable) : std::nullopt;
        if (!bundle)
            continue;
        // One lookup per bundle per call; a bundle without an identifier is cached as none too.
        auto known = identifiers.constFind(*bundle);
        if (known == identifiers.constEnd())
            known = identifiers.insert(*bundle, bundleIdentifier(readBundleInfo(*bundle)));
        // The pid is the folder's name, already checked to be digits.
        apps.append({name.toLongLong(), *bundle, *known});
    }
    return apps;
}

} // namespace tidwick
