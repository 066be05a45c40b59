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
        WideListing wide = wideListing([this](const WideBatch &batch) { take(batch); });
        DirectoryEntry entry;
        while (reader.next(entry) && !stopRequested()) {
            if (isHiddenName(entry.name) || markOf(entry.view()) != WalkMark::none || !isFaithfulName(entry.view()))
                continue;
            if (!wide.admit(entry, entry.type == DT_REG || entry.type == DT_UNKNOWN))
                visit(entry);
        }
        wide.finish();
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
            type = typeOf(st.st_mode);
        }
        if (type == DT_DIR)
            return visitFolder(entry.view());
        if (type != DT_REG)
            return;  // links, devices, pipes and sockets are never reported
        if (!statted && ::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        visitFile(entry.view(), st);
    }

    // A wide folder's entries, as visit() treats them. A file over the floor
    // has its status read again in full: it is one of very few.
    void take(const WideBatch &batch)
    {
        batch.forEach([&](std::string_view name, const WideEntry &entry) {
            if (entry.examined && !entry.readable)
                return;
            const unsigned char type = entry.listedType == DT_UNKNOWN ? typeOf(entry.mode) : entry.listedType;
            if (type == DT_DIR)
                return visitFolder(name);
            if (type != DT_REG || !S_ISREG(entry.mode) || qint64(entry.blocks) * 512 <= largeFileFloor)
                return;
            struct stat st;
            if (::fstatat(fd(), name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                visitFile(name, st);
        });
    }

    static unsigned char typeOf(mode_t mode) { return S_ISDIR(mode) ? DT_DIR : S_ISREG(mode) ? DT_REG : DT_LNK; }

    // `name` ends with a terminator.
    void visitFile(std::string_view name, const struct stat &st)
    {
        if (!S_ISREG(st.st_mode) || qint64(st.st_blocks) * 512 <= largeFileFloor)
            return;
        LargeFileValues values = largeFileValues(st, name);
        values.isExecutable = ::faccessat(fd(), name.data(), X_OK, 0) == 0;
        collect(name, values);
    }

    void visitFolder(std::string_view name)
    {
        if (hasPackageExtension(name)) {
            LargeFileValues values;
            values.isDirectory = values.isPackage = true;
            return collect(name, values);
        }
        if (isSkippedFolderName(name) || hasBundleExtension(name))
            return;
        m_subfolders.push_back(std::uint32_t(m_slots.size()));
        m_slots.push_back({{}, std::uint32_t(m_names.size()), true});
        m_names.append(name);
        m_names.push_back('\0');
    }

    void collect(std::string_view name, const LargeFileValues &values)
    {
        if (m_slots.empty() || m_slots.back().subfolder)
            m_slots.emplace_back();
        if (m_folder.empty())
            m_folder = path();
        std::string childPath = m_folder;
        appendPathComponent(childPath, name);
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
    for (const QString &path : ignore.folders())
        excluded.push_back(QFile::encodeName(path).toStdString());
    ParallelWalk walk(setup, context.stop, std::move(excluded));
    walk.run(new LargeFileTask(search, walk, QFile::encodeName(root).toStdString()));
    return std::move(search.result);
}

} // namespace tidwick
