/*
 * Walks a folder tree in parallel and builds the folded storage tree from the bottom up.
 * walkStorageTree encodes the root and the exclusions as file-system bytes and hands a TreeTask
 * for the root to a ParallelWalk. Each TreeTask lists its folder into compact Child records whose
 * names share one string. It then creates a task for each subfolder: a PackageTask for bundles and
 * nameless folders, which only sums regular-file bytes, and a TreeTask otherwise. A subtask
 * reports back by writing its size into its Child slot and its folded nodes into the parent's
 * m_subfolded. The parent's finish() folds with those values, turns only the retained children
 * into nodes, and the root's finish() fills StorageWalk::result.
 */
#include "scan/StorageTreeWalk.h"

#include "model/IgnoreList.h"
#include "platform/FileInfo.h"
#include "scan/DirectoryReader.h"
#include "scan/LinkedFiles.h"
#include "scan/ParallelWalk.h"
#include "scan/StorageFolding.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace tidwick {

namespace {

// One child of a listed folder. Only the children a folder shows become
// StorageNodes, when the folder is folded; the rest stay these few bytes
// (a folder's own folded children wait beside them, in its parent's task).
struct Child {
    // gone marks a subfolder that turned out to be a mount point; folding gives it no size, so its
    // space counts nowhere.
    enum class Kind : unsigned char { file, folder, bundle, gone };
    // Offsets into the task's m_names rather than strings, keeping each record small.
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    Kind kind = Kind::file;
    bool nameless = false;  // counted, never shown: its name cannot become a path
    qint64 bytes = 0;
};

// Shared by every TreeTask of one walk; LinkedFiles is also shared with the PackageTasks.
struct StorageWalk {
    QString rootName;
    LinkedFiles links;  // files with several hard links count once
    StorageNode result;
};

QString decodedPath(std::string_view path)
{
    // fromRawData wraps the bytes without copying; decodeName turns the file-system encoding into
    // a QString.
    return QFile::decodeName(QByteArray::fromRawData(path.data(), qsizetype(path.size())));
}

// A package: only the regular files inside count, as when measuring an item.
class PackageTask final : public FolderTask
{
public:
    // The package itself, reporting into the Child slot of the folder that listed it.
    PackageTask(FolderTask &parent, std::string_view name, Child &slot, LinkedFiles &links)
        : FolderTask(parent, name), m_slot(&slot), m_links(links)
    {
    }
    // A folder inside a package, adding its sum to the enclosing PackageTask rather than to a
    // slot.
    PackageTask(PackageTask &outer, std::string_view name)
        : FolderTask(outer, name), m_outer(&outer), m_links(outer.m_links)
    {
    }

private:
    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        qint64 total = 0;
        WideListing wide = wideListing([&](const WideBatch &batch) { take(batch, total); });
        DirectoryEntry entry;
        while (reader.next(entry) && !stopRequested()) {
            // Only mount-point marks are looked at inside a package.
            if (markOf(entry.view()) == WalkMark::mountPoint)
                continue;
            // DT_UNKNOWN may hide a regular file, so it is asked for a status too; add() then
            // sends a directory found that way to addSubfolder.
            const bool mayBeFile = entry.type == DT_REG || entry.type == DT_UNKNOWN;
            // Past WideListing::inlineEntries entries needing a status, entries go to batches and
            // come back through take().
            if (wide.admit(entry, mayBeFile))
                continue;
            if (entry.type == DT_DIR) {
                addSubfolder(entry.view());
                continue;
            }
            struct stat st;
            // An entry whose status cannot be read adds nothing.
            if (mayBeFile && ::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                add(entry.view(), st, total);
        }
        wide.finish();
        // Added once per listing; the counter is atomic because nested PackageTasks add their own
        // sums into it from finish().
        m_measured.fetch_add(total);
        // The number of subfolders, which subfolder() is indexed by.
        return std::uint32_t(m_subfolders.size());
    }

    void take(const WideBatch &batch, qint64 &total)
    {
        batch.forEach([&](std::string_view name, const WideEntry &entry) {
            // A listed folder needs no status; any other entry counts only if its status was read.
            if (entry.listedType == DT_DIR)
                addSubfolder(name);
            else if (entry.readable)
                add(name, entry.status(), total);
        });
    }

    void add(std::string_view name, const struct stat &st, qint64 &total)
    {
        // countedBytes lets a file with several hard links count once across the whole walk;
        // symlinks and special files add nothing.
        if (S_ISREG(st.st_mode))
            total += m_links.countedBytes(st);
        else if (S_ISDIR(st.st_mode))
            addSubfolder(name);
    }

    void addSubfolder(std::string_view name)
    {
        // Names are kept with a terminator so that c_str() plus an offset is a terminated name.
        // Offsets, unlike pointers, stay valid as m_names grows.
        m_subfolders.push_back(std::uint32_t(m_names.size()));
        m_names.append(name);
        m_names.push_back('\0');
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        return new PackageTask(*this, m_names.c_str() + m_subfolders[index]);
    }

    void finish() override
    {
        // A nested folder passes its sum up, a package that is itself a mount point is dropped as
        // gone, and any other package writes its bytes into its slot.
        if (m_outer)
            m_outer->m_measured.fetch_add(m_measured.load());
        else if (isMountPoint())
            m_slot->kind = Child::Kind::gone;
        else
            m_slot->bytes = m_measured.load();
    }

    Child *m_slot = nullptr;         // the package itself reports here
    PackageTask *m_outer = nullptr;  // a folder inside it reports to its parent
    LinkedFiles &m_links;
    std::atomic<qint64> m_measured{0};
    std::vector<std::uint32_t> m_subfolders;
    std::string m_names;
};

class TreeTask final : public FolderTask
{
public:
    // The root task, which has no slot; its finish() writes StorageWalk::result.
    TreeTask(StorageWalk &walk, ParallelWalk &parallel, std::string root)
        : FolderTask(parallel, std::move(root)), m_walk(walk)
    {
    }
    // A subfolder task writing its total into the parent's Child and its folded nodes into the
    // parent's m_subfolded entry.
    TreeTask(TreeTask &parent, std::string_view name, Child &slot, QList<StorageNode> &folded)
        : FolderTask(parent, name), m_walk(parent.m_walk), m_slot(&slot), m_foldedSlot(&folded)
    {
    }

private:
    // Mount points and excluded names are passed over before anything
    // touches them; their space counts nowhere.
    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        WideListing wide = wideListing([this](const WideBatch &batch) { take(batch); });
        DirectoryEntry entry;
        while (reader.next(entry) && !stopRequested()) {
            // Links are dropped by listed type, and marked names (mount points or exclusions)
            // before any status is read.
            if (entry.type == DT_LNK || markOf(entry.view()) != WalkMark::none)
                continue;
            // Everything but a listed folder needs a status.
            if (wide.admit(entry, entry.type != DT_DIR))
                continue;
            struct stat st;
            // Listed folders are not asked for a status, so they, like entries whose status
            // failed, get a null status.
            const bool readable =
                entry.type != DT_DIR && ::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            addEntry(entry.view(), entry.type, readable ? &st : nullptr);
        }
        wide.finish();
        // Sized before any subtask exists, so the slot references the subtasks hold are never
        // moved by a later resize.
        m_subfolded.resize(m_subfolders.size());
        return std::uint32_t(m_subfolders.size());
    }

    void take(const WideBatch &batch)
    {
        batch.forEach([&](std::string_view name, const WideEntry &entry) {
            const struct stat st = entry.status();
            addEntry(name, entry.listedType, entry.readable ? &st : nullptr);
        });
    }

    // `status`: none for a listed folder, or when it could not be read.
    void addEntry(std::string_view name, unsigned char listedType, const struct stat *status)
    {
        const bool nameless = !isFaithfulName(name);
        // A DT_UNKNOWN entry that its status shows to be a directory is also a folder.
        if (listedType == DT_DIR || (status && S_ISDIR(status->st_mode)))
            addChild(name, folderKind(name, nameless), 0, nameless);
        else if (!status)
            addChild(name, Child::Kind::file, 0, nameless);  // unreadable: a file of 0 bytes
        else if (!S_ISLNK(status->st_mode))
            addChild(name, Child::Kind::file, m_walk.links.countedBytes(*status), nameless);
    }

    // A folder whose name cannot become a path is measured whole, like a
    // package: nothing inside it could be shown either.
    static Child::Kind folderKind(std::string_view name, bool nameless)
    {
        // || binds tighter than ?:, so either a nameless folder or a package extension gives a
        // bundle.
        return nameless || hasPackageExtension(name) ? Child::Kind::bundle : Child::Kind::folder;
    }

    void addChild(std::string_view name, Child::Kind kind, qint64 bytes, bool nameless)
    {
        // Indices into m_children pushed in listing order, so m_subfolders stays ascending, which
        // takeFolded's binary search needs.
        if (kind != Child::Kind::file)
            m_subfolders.push_back(std::uint32_t(m_children.size()));
        Child child;
        child.nameOffset = std::uint32_t(m_names.size());
        child.nameLength = std::uint32_t(name.size());
        child.kind = kind;
        child.nameless = nameless;
        child.bytes = bytes;
        m_names.append(name);
        m_children.push_back(std::move(child));
    }

    std::string_view childName(const Child &child) const
    {
        return std::string_view(m_names).substr(child.nameOffset, child.nameLength);
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        // m_children no longer grows once listing has ended, so this reference stays valid for the
        // subtask's slot.
        Child &child = m_children[m_subfolders[index]];
        if (child.kind == Child::Kind::bundle)
            return new PackageTask(*this, childName(child), child, m_walk.links);
        return new TreeTask(*this, childName(child), child, m_subfolded[index]);
    }

    // Only the children the folder shows become nodes, and only then is
    // the folder's path written out.
    void finish() override
    {
        // A subfolder that is a mount point folds nothing; its parent's fold then skips it.
        if (m_slot && isMountPoint()) {
            m_slot->kind = Child::Kind::gone;
            return;
        }
        // Gone children offer no size, and nameless ones are counted in the total but can never be
        // retained.
        const Folding folding = foldSizes(
            m_children.size(),
            [&](std::size_t i) {
                const Child &child = m_children[i];
                return child.kind == Child::Kind::gone ? std::nullopt : std::optional<qint64>(child.bytes);
            },
            [&](std::size_t i) { return !m_children[i].nameless; });
        QList<StorageNode> nodes;
        // The folder's path is decoded only for the root or when some child is shown, so most
        // folders build no path at all.
        const QString folder = !m_slot || !folding.retained.empty() ? decodedPath(path()) : QString();
        for (std::size_t i : folding.retained) {
            Child &child = m_children[i];
            const QString name = decodedPath(childName(child));
            nodes.append(storageNodeForChild(
                folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name,
                child.kind == Child::Kind::folder ? StorageNode::Kind::folder : StorageNode::Kind::file,
                child.kind == Child::Kind::bundle, child.bytes, takeFolded(i)));
        }
        appendRest(nodes, folding.rest);
        // A subfolder hands its total and nodes to its parent; only the root fills the result.
        if (m_slot) {
            m_slot->bytes = folding.total;
            *m_foldedSlot = std::move(nodes);
            return;
        }
        m_walk.result.name = m_walk.rootName;
        m_walk.result.url = folder;
        m_walk.result.kind = StorageNode::Kind::folder;
        m_walk.result.bytes = folding.total;
        m_walk.result.children = std::move(nodes);
    }

    // What a subfolder folded, by its place among the subfolders.
    QList<StorageNode> takeFolded(std::size_t child)
    {
        // With children 0 file, 1 folder, 2 file, 3 folder, m_subfolders is {1, 3}; takeFolded(3)
        // finds position 1 and takes m_subfolded[1].
        const auto found = std::lower_bound(m_subfolders.begin(), m_subfolders.end(), std::uint32_t(child));
        if (found == m_subfolders.end() || *found != child)
            return {};
        return std::move(m_subfolded[std::size_t(found - m_subfolders.begin())]);
    }

    StorageWalk &m_walk;
    Child *m_slot = nullptr;  // where this folder reports in its parent; none for the root
    // The parent's m_subfolded entry this folder's nodes are moved into; null for the root.
    QList<StorageNode> *m_foldedSlot = nullptr;
    std::vector<Child> m_children;
    std::vector<std::uint32_t> m_subfolders;
    std::vector<QList<StorageNode>> m_subfolded;  // each subfolder's folded children, once it finished
    std::string m_names;
};

} // namespace

StorageNode walkStorageTree(const QString &root, const QStringList &excluded, std::stop_token stop,
                            const WalkSetup &setup)
{
    StorageWalk walk;
    walk.rootName = fileName(root);
    std::vector<std::string> left;
    for (const QString &path : excluded)
        left.push_back(QFile::encodeName(standardizedPath(path)).toStdString());
    ParallelWalk parallel(setup, std::move(stop), std::move(left));
    // walk.result is read once run returns; the root task's finish() is what filled it.
    parallel.run(new TreeTask(walk, parallel, QFile::encodeName(root).toStdString()));
    return std::move(walk.result);
}

} // namespace tidwick
