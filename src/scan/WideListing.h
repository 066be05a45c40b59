#pragma once

#include "scan/DirectoryReader.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tidwick {

class WorkPool;

// What a batch learnt of one entry. `examined`: its status was asked for;
// `readable`: and read. A walk that needs more than this asks again for
// the few entries that matter (a large file).
struct WideEntry {
    std::uint32_t nameLength = 0;
    unsigned char listedType = DT_UNKNOWN;  // as the listing gave it
    bool examined = false;
    bool readable = false;
    mode_t mode = 0;
    nlink_t links = 0;
    dev_t device = 0;
    ino_t inode = 0;
    blkcnt_t blocks = 0;
    struct timespec modified {};

    // The status as read, with the fields above filled and the rest zero.
    struct stat status() const;
};

// A run of consecutive entries of one listing.
class WideBatch
{
public:
    std::size_t size() const { return m_entries.size(); }
    const WideEntry &entry(std::size_t i) const { return m_entries[i]; }
    // Calls fn(name, entry) for each entry in listing order; `name` ends with a terminator.
    template <typename Fn> void forEach(Fn fn) const
    {
        std::size_t at = 0;
        for (const WideEntry &entry : m_entries) {
            fn(std::string_view(m_names.data() + at, entry.nameLength), entry);
            at += entry.nameLength + 1;
        }
    }

private:
    friend class WideListing;
    void clear();
    void examine(int fd, const std::stop_token &stop);

    std::string m_names;  // each with its terminator
    std::vector<WideEntry> m_entries;
    bool m_done = false;  // under the listing's lock
};

// A folder with very many entries (a mail folder, a photo library's
// originals) is listed once, on the thread that lists it, while the pool's
// threads ask for the status of its entries in batches. The listing thread
// gets the batches back in listing order, so what a walk builds from them
// is the same as from a listing examined alone. Whenever the listing runs
// ahead of the pool, the listing thread examines a batch itself: only a few
// batches of names are ever held, however wide the folder.
//
// The first `inlineEntries` entries that need a status are examined by the
// walk on its own, as in any folder; every entry after them, needing a
// status or not, goes through admit() so that the order holds. The listing
// thread waits only for a batch another thread is examining right now,
// never for a task still in a queue.
class WideListing
{
public:
    static constexpr std::size_t inlineEntries = 4096;
    static constexpr std::size_t batchSize = 2048;

    using Take = std::function<void(const WideBatch &)>;

    // `fd` stays open and `take` callable until finish() returns.
    WideListing(int fd, WorkPool &pool, std::stop_token stop, Take take);
    ~WideListing();
    WideListing(const WideListing &) = delete;
    WideListing &operator=(const WideListing &) = delete;

    // Whether the entry is the batches' to examine (its status asked for
    // when `needsStatus`) and hand to `take`; false: the walk handles it now.
    bool admit(const DirectoryEntry &entry, bool needsStatus);
    // Hands every batch left to `take`; call it once the listing ends.
    void finish();

private:
    struct Shared;

    void publish();
    void takeDone();
    static bool examineNext(Shared &shared);
    void waitForFront();
    static void help(void *argument);

    int m_fd;
    WorkPool &m_pool;
    std::stop_token m_stop;
    Take m_take;
    std::size_t m_needingStatus = 0;
    std::size_t m_limit;  // batches listed and not yet taken, at most
    std::unique_ptr<WideBatch> m_filling;
    std::deque<std::unique_ptr<WideBatch>> m_listed;  // published, in listing order
    std::vector<std::unique_ptr<WideBatch>> m_spare;  // taken, for the next batches to reuse
    std::shared_ptr<Shared> m_shared;
};

} // namespace tidwick
