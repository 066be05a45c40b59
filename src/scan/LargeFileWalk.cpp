#include "scan/LargeFileWalk.h"

#include "platform/FileInfo.h"
#include "scan/DirectoryReader.h"
#include "scan/ParallelWalk.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tidwick {

namespace {

struct LargeFileSearch {
    const IgnoreList &ignore;
    const LargeFileContext &context;
    QList<LargeFile> result;
};

// One folder: its findings and its subfolders' findings, each in the place
// the listing met them, so the order is that of a depth-first walk. Only
// packages and files over the floor ever become QStrings, and a name that
// cannot become a path is neither reported nor entered.
class LargeFileTask final : public FolderTask
{
public:
    LargeFileTask(LargeFileSearch &search, ParallelWalk &walk, std::string root)
        : FolderTask(walk, std::move(root)), m_search(search)
    {
    }
    LargeFileTask(LargeFileTask &parent, std::string_view name, QList<LargeFile> &slot)
        : FolderTask(parent, name), m_search(parent.m_search), m_slot(&slot)
    {
    }

private:
    struct Slot {
        QList<LargeFile> files;
        std::uint32_t nameOffset = 0;  // for a subfolder's slot
        bool subfolder = false;
    };

    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        DirectoryEntry entry;
        while (reader.next(entry) && !stopRequested()) {
            if (!isHiddenName(entry.name) && markOf(entry.view()) == WalkMark::none && isFaithfulName(entry.view()))
                visit(entry);
        }
        return std::uint32_t(m_subfolders.size());
    }

    void visit(const DirectoryEntry &entry)
    {
        struct stat st;
        bool statted = false;
        unsigned char type = entry.type;
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return;  // no values: never reported, never entered
            statted = true;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        if (type == DT_DIR)
            return visitFolder(entry);
        if (type != DT_REG)
            return;  // links, devices, pipes and sockets are never reported
        if (!statted && ::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (!S_ISREG(st.st_mode) || qint64(st.st_blocks) * 512 <= largeFileFloor)
            return;
        LargeFileValues values = largeFileValues(st, entry.view());
        values.isExecutable = ::faccessat(fd(), entry.name, X_OK, 0) == 0;
        collect(entry, values);
    }

    void visitFolder(const DirectoryEntry &entry)
    {
        const std::string_view name = entry.view();
        if (hasPackageExtension(name)) {
            LargeFileValues values;
            values.isDirectory = values.isPackage = true;
            return collect(entry, values);
        }
        if (isSkippedFolderName(name) || hasBundleExtension(name))
            return;
        m_subfolders.push_back(std::uint32_t(m_slots.size()));
        m_slots.push_back({{}, std::uint32_t(m_names.size()), true});
        m_names.append(entry.name, entry.length + 1);  // with its terminator
    }

    void collect(const DirectoryEntry &entry, const LargeFileValues &values)
    {
        if (m_slots.empty() || m_slots.back().subfolder)
            m_slots.emplace_back();
        if (m_folder.empty())
            m_folder = path();
        std::string childPath = m_folder;
        appendPathComponent(childPath, entry.view());
        collectLargeFileCandidate(QFile::decodeName(QByteArray::fromStdString(childPath)), values,
                                  m_search.ignore, m_slots.back().files, m_search.context);
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        Slot &slot = m_slots[m_subfolders[index]];
        return new LargeFileTask(*this, m_names.c_str() + slot.nameOffset, slot.files);
    }

    void finish() override
    {
        QList<LargeFile> all;
        for (Slot &slot : m_slots)
            all.append(std::move(slot.files));
        *(m_slot ? m_slot : &m_search.result) = std::move(all);
    }

    LargeFileSearch &m_search;
    QList<LargeFile> *m_slot = nullptr;  // where this folder reports in its parent; none for the root
    std::string m_folder;                // the folder's path, once something in it is reported
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_subfolders;
    std::string m_names;
};

} // namespace

QList<LargeFile> walkLargeFiles(const QString &root, const IgnoreList &ignore,
                                const LargeFileContext &context, const WalkSetup &setup)
{
    LargeFileSearch search{ignore, context, {}};
    std::vector<std::string> excluded;
    for (const QString &path : ignore.paths())
        excluded.push_back(QFile::encodeName(path).toStdString());
    ParallelWalk walk(setup, context.stop, std::move(excluded));
    walk.run(new LargeFileTask(search, walk, QFile::encodeName(root).toStdString()));
    return std::move(search.result);
}

} // namespace tidwick
