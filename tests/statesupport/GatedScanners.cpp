/*
 * Replaces every scanner in a Scanners set with lambdas that each hold a shared pointer to one
 * GatedScanners, so the fake lives as long as any Scanners copy that holds it. Each scan kind
 * waits on its own Gate and then answers from data the test set, read under the mutex. A wait
 * ended by the stop token answers the same data with ids and urls prefixed by stalePrefix. The
 * calls also record their inputs (running ids, exclusions, searched roots) for the test to read.
 * installIn is the only way in, since the constructor is private and install needs
 * shared_from_this.
 */
#include "statesupport/GatedScanners.h"

#include "platform/RemovalTarget.h"

namespace tidwick::testing {

namespace {

const QString stalePrefix = QStringLiteral("stale-");

// Only the id and each part's url get the prefix; the name and bytes stay. For example, id "a"
// with a part "/x/a" becomes "stale-a" with "stale-/x/a".
CleanupItem staleItem(CleanupItem item)
{
    item.id.prepend(stalePrefix);
    for (CleanupPart &part : item.action.parts)
        part.url.prepend(stalePrefix);
    return item;
}

} // namespace

CleanupItem cleanupItem(const QString &id, qint64 bytes, Safety safety, const QString &path)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.bytes = bytes;
    item.safety = safety;
    // Without a path, id "cache" gets the part "/x/cache".
    const QString partPath = path.isEmpty() ? QStringLiteral("/x/") + id : path;
    item.action = CleanupAction::trash({{partPath, bytes, identityAt(partPath)}});
    return item;
}

std::shared_ptr<GatedScanners> GatedScanners::installIn(Scanners &scanners)
{
    // Built with new because make_shared can't reach the private constructor.
    std::shared_ptr<GatedScanners> fakes(new GatedScanners);
    // The gates start as null pointers, so they must exist before install lets any fake call
    // wait().
    fakes->closeAll();
    fakes->install(scanners);
    return fakes;
}

void GatedScanners::open(Kind kind)
{
    const QMutexLocker lock(&m_mutex);
    // Opens only the gate current now; calls that fetched it wake, and calls after a later
    // closeAll wait again.
    m_gates[kind]->open();
}

void GatedScanners::openAll()
{
    const QMutexLocker lock(&m_mutex);
    for (const auto &gate : m_gates)
        gate->open();
}

void GatedScanners::closeAll()
{
    const QMutexLocker lock(&m_mutex);
    // Replacing the gates leaves a call already waiting on an old gate out of reach of open and
    // openAll; it ends only when its stop token fires.
    for (auto &gate : m_gates)
        gate = std::make_shared<Gate>();
}

void GatedScanners::setItems(Kind kind, QList<CleanupItem> items)
{
    const QMutexLocker lock(&m_mutex);
    m_items[kind] = std::move(items);
}

void GatedScanners::setSections(QList<DevSection> sections)
{
    const QMutexLocker lock(&m_mutex);
    m_sections = std::move(sections);
}

void GatedScanners::setFiles(QList<LargeFile> files)
{
    const QMutexLocker lock(&m_mutex);
    m_files = std::move(files);
}

void GatedScanners::setTrees(QList<StorageNode> trees)
{
    const QMutexLocker lock(&m_mutex);
    m_trees = std::move(trees);
}

void GatedScanners::setSystemBytes(std::optional<qint64> bytes)
{
    const QMutexLocker lock(&m_mutex);
    m_systemBytes = bytes;
}

QSet<QString> GatedScanners::lastRunningIDs() const
{
    const QMutexLocker lock(&m_mutex);
    return m_runningIDs;
}

QStringList GatedScanners::lastExcludedFromFiles() const
{
    const QMutexLocker lock(&m_mutex);
    return m_excludedFromFiles;
}

QSet<QString> GatedScanners::lastExcludedFromStorage() const
{
    const QMutexLocker lock(&m_mutex);
    return m_excludedFromStorage;
}

QStringList GatedScanners::searchedRoots() const
{
    const QMutexLocker lock(&m_mutex);
    return m_searchedRoots;
}

bool GatedScanners::wait(Kind kind, std::stop_token stop)
{
    // The atomic count rises before the gate is fetched, so calls(kind) counts a call while it is
    // still held.
    ++m_calls[kind];
    std::shared_ptr<Gate> gate;
    {
        const QMutexLocker lock(&m_mutex);
        // The gate is copied under the lock and waited on unlocked; holding m_mutex while blocked
        // would keep open() from ever reaching the gate.
        gate = m_gates[kind];
    }
    return gate->wait(stop);
}

QList<CleanupItem> GatedScanners::itemsAfterWait(Kind kind, std::stop_token stop)
{
    const bool opened = wait(kind, stop);
    const QMutexLocker lock(&m_mutex);
    // The items are read after the wait, so items set while a call is held are the ones it
    // returns.
    if (opened)
        return m_items[kind];
    QList<CleanupItem> stale;
    for (const CleanupItem &item : m_items[kind])
        stale.append(staleItem(item));
    return stale;
}

void GatedScanners::install(Scanners &s)
{
    const std::shared_ptr<GatedScanners> self = shared_from_this();
    searchRoot = QStringLiteral("/home/fake/Movies");
    // The last part of each path ("Users", "Applications", "Library") is the tree name that
    // storageTree matches.
    storageRootPaths = {QStringLiteral("/r/Users"), QStringLiteral("/r/Applications"), QStringLiteral("/r/Library")};
    s.installedAppIdentifiers = [](const Environment &) { return InstalledAppIdentifiers(); };
    s.crumbs = [self](const Environment &, const QSet<QString> &running, std::stop_token stop) {
        {
            const QMutexLocker lock(&self->m_mutex);
            // Recorded before the wait, so a test can check it while the call is held.
            self->m_runningIDs = running;
        }
        return self->itemsAfterWait(crumbs, stop);
    };
    s.downloads = [self](const Environment &, const QStringList &, std::stop_token stop) {
        return self->itemsAfterWait(downloads, stop);
    };
    s.leftovers = [self](const Environment &, const QSet<QString> &, bool, std::stop_token stop) {
        return self->itemsAfterWait(leftovers, stop);
    };
    s.backups = [self](const Environment &, std::stop_token stop) { return self->itemsAfterWait(backups, stop); };
    s.developerSections = [self](const Environment &, std::stop_token stop) {
        const bool opened = self->wait(developer, stop);
        const QMutexLocker lock(&self->m_mutex);
        QList<DevSection> sections = self->m_sections;
        if (!opened)
            for (DevSection &section : sections)
                for (CleanupItem &item : section.items)
                    item = staleItem(item);
        return sections;
    };
    s.largeFileSearchRoots = [self](const Environment &) { return QStringList{self->searchRoot}; };
    s.largeFiles = [self](const Environment &, const QString &root, const QStringList &excluded,
                          std::stop_token stop) {
        {
            const QMutexLocker lock(&self->m_mutex);
            self->m_excludedFromFiles = excluded;
            // Roots accumulate across calls, while the exclusions keep only the last call's.
            self->m_searchedRoots.append(root);
        }
        const bool opened = self->wait(largeFiles, stop);
        const QMutexLocker lock(&self->m_mutex);
        QList<LargeFile> files = self->m_files;
        if (!opened)
            for (LargeFile &file : files)
                file.url.prepend(stalePrefix);
        return files;
    };
    s.storageRoots = [self](const Environment &) { return self->storageRootPaths; };
    s.protectedHomeFolders = [](const Environment &) {
        return QSet<QString>{QStringLiteral("/r/Users/ann/Desktop"), QStringLiteral("/r/Users/ann/Documents")};
    };
    s.storageTree = [self](const QString &root, const QSet<QString> &excluded, std::stop_token stop) {
        {
            const QMutexLocker lock(&self->m_mutex);
            self->m_excludedFromStorage = excluded;
        }
        // The result of the wait is ignored: a cancelled storage call still answers the matching
        // tree, without the stale prefix.
        self->wait(storage, stop);
        // For example, "/r/Users" gives "Users".
        const QString name = root.section(QLatin1Char('/'), -1);
        const QMutexLocker lock(&self->m_mutex);
        for (const StorageNode &tree : self->m_trees)
            if (tree.name == name)
                return tree;
        // With no tree of that name, the answer is an empty node named after the root, with the
        // root as its url.
        StorageNode empty;
        empty.name = name;
        empty.url = root;
        return empty;
    };
    // Not gated; with nothing set the answer is an empty optional.
    s.systemVolumesBytes = [self](const Environment &) {
        const QMutexLocker lock(&self->m_mutex);
        return self->m_systemBytes;
    };
}

} // namespace tidwick::testing
