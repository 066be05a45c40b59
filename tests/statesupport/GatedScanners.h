#pragma once

#include "state/AppServices.h"
#include "statesupport/Gate.h"

#include <QMutex>
#include <array>
#include <atomic>
#include <memory>

namespace tidwick::testing {

// Fake scanners that hold every call until the test opens their gate and
// then answer what the test set. A call cut short by cancellation still
// answers, with every id and path prefixed "stale-", so a test can tell
// whether a cancelled step stored what it got.
class GatedScanners : public std::enable_shared_from_this<GatedScanners>
{
public:
    enum Kind { crumbs, downloads, leftovers, backups, developer, largeFiles, storage, kindCount };

    static std::shared_ptr<GatedScanners> installIn(Scanners &scanners);

    void open(Kind kind);
    void openAll();
    void closeAll();  // fresh closed gates for the calls still to come
    int calls(Kind kind) const { return m_calls[kind]; }

    void setItems(Kind kind, QList<CleanupItem> items);
    void setSections(QList<DevSection> sections);
    void setFiles(QList<LargeFile> files);
    void setTrees(QList<StorageNode> trees);  // one per storage root, by root name
    void setSystemBytes(std::optional<qint64> bytes);

    // What the calls were given.
    QSet<QString> lastRunningIDs() const;
    QStringList lastExcludedFromFiles() const;
    QSet<QString> lastExcludedFromStorage() const;
    QStringList searchedRoots() const;

    QString searchRoot;               // the one large-file root
    QStringList storageRootPaths;     // the storage roots, "/r/<tree name>"

private:
    GatedScanners() = default;
    void install(Scanners &scanners);
    bool wait(Kind kind, std::stop_token stop);
    QList<CleanupItem> itemsAfterWait(Kind kind, std::stop_token stop);

    mutable QMutex m_mutex;
    std::array<std::shared_ptr<Gate>, kindCount> m_gates;
    std::array<std::atomic<int>, kindCount> m_calls{};
    std::array<QList<CleanupItem>, kindCount> m_items;
    QList<DevSection> m_sections;
    QList<LargeFile> m_files;
    QList<StorageNode> m_trees;
    std::optional<qint64> m_systemBytes;
    QSet<QString> m_runningIDs;
    QStringList m_excludedFromFiles;
    QSet<QString> m_excludedFromStorage;
    QStringList m_searchedRoots;
};

// A finding of `bytes` made of one part at `path` (default "/x/<id>").
CleanupItem cleanupItem(const QString &id, qint64 bytes, Safety safety = Safety::safe,
                        const QString &path = {});

} // namespace tidwick::testing
