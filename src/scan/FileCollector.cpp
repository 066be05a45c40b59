#include "scan/CrumbsScanner.h"

#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/DirectoryReader.h"
#include "scan/ParallelWalk.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace tidwick {

namespace {

using DateTest = std::function<bool(const QDateTime &)>;

// One folder of the collection: its files and its subfolders' files, each
// in the place the listing met them, so the order is that of a depth-first
// walk. A name that cannot become a path is passed over with all it holds.
class CollectTask final : public FolderTask
{
public:
    CollectTask(const DateTest &test, QList<CleanupPart> &result, ParallelWalk &walk, std::string root)
        : FolderTask(walk, std::move(root)), m_test(test), m_slot(&result)
    {
    }
    CollectTask(CollectTask &parent, std::string_view name, QList<CleanupPart> &slot)
        : FolderTask(parent, name), m_test(parent.m_test), m_slot(&slot)
    {
    }

private:
    struct Slot {
        QList<CleanupPart> parts;
        std::uint32_t nameOffset = 0;  // for a subfolder's slot
        bool subfolder = false;
    };

    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        DirectoryEntry entry;
        while (reader.next(entry)) {
            if (markOf(entry.view()) == WalkMark::mountPoint || !isFaithfulName(entry.view()))
                continue;
            if (entry.type == DT_DIR) {
                addSubfolder(entry);
                continue;
            }
            struct stat st;
            if ((entry.type != DT_REG && entry.type != DT_UNKNOWN)
                || ::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                addSubfolder(entry);
            else if (S_ISREG(st.st_mode) && m_test(modificationDate(st)))
                collect(entry, st);
        }
        return std::uint32_t(m_subfolders.size());
    }

    void addSubfolder(const DirectoryEntry &entry)
    {
        m_subfolders.push_back(std::uint32_t(m_slots.size()));
        m_slots.push_back({{}, std::uint32_t(m_names.size()), true});
        m_names.append(entry.name, entry.length + 1);  // with its terminator
    }

    void collect(const DirectoryEntry &entry, const struct stat &st)
    {
        if (m_folder.isEmpty())
            m_folder = QFile::decodeName(QByteArray::fromStdString(path()));
        if (m_slots.empty() || m_slots.back().subfolder)
            m_slots.emplace_back();
        m_slots.back().parts.append(
            {m_folder + QLatin1Char('/') + QFile::decodeName(entry.name), allocatedBytes(st), identityOf(st)});
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        Slot &slot = m_slots[m_subfolders[index]];
        return new CollectTask(*this, m_names.c_str() + slot.nameOffset, slot.parts);
    }

    void finish() override
    {
        QList<CleanupPart> all;
        for (Slot &slot : m_slots)
            all.append(std::move(slot.parts));
        *m_slot = std::move(all);
    }

    const DateTest &m_test;
    QList<CleanupPart> *m_slot;  // where this folder reports: its parent's slot, or the result
    QString m_folder;            // the folder's path, once a file in it is taken
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_subfolders;
    std::string m_names;
};

} // namespace

QList<CleanupPart> collectFiles(const QString &root, const DateTest &test, const WalkSetup &setup)
{
    QList<CleanupPart> parts;
    if (root.isEmpty())
        return parts;
    ParallelWalk walk(setup, {});
    walk.run(new CollectTask(test, parts, walk, QFile::encodeName(QDir::cleanPath(root)).toStdString()));
    return parts;
}

QList<CleanupPart> collectFiles(const QString &root, const DateTest &test)
{
    return collectFiles(root, test, WalkSetup{});
}

} // namespace tidwick
