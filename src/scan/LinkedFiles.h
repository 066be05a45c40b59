#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unordered_set>

namespace tidwick {

// The files with more than one hard link that a walk has met, so that it
// counts each once, as du does. Only such files are kept, spread over
// shards so the threads of a walk seldom wait for each other.
class LinkedFiles
{
public:
    // True the first time the walk meets this file.
    bool firstSight(dev_t device, ino_t inode)
    {
        const Key key{device, inode};
        const std::size_t hash = KeyHash()(key);
        Shard &shard = m_shards[hash % m_shards.size()];
        const std::lock_guard lock(shard.mutex);
        return shard.seen.insert(key).second;
    }

    // The allocated bytes a regular file adds to the walk: none when another
    // link to it was counted already.
    std::int64_t countedBytes(const struct stat &st)
    {
        if (st.st_nlink > 1 && !firstSight(st.st_dev, st.st_ino))
            return 0;
        return std::int64_t(st.st_blocks) * 512;
    }

private:
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const
        {
            return std::hash<std::uint64_t>()(std::uint64_t(key.inode) * 0x9e3779b97f4a7c15ULL
                                              ^ std::uint64_t(key.device));
        }
    };
    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_set<Key, KeyHash> seen;
    };
    std::array<Shard, 16> m_shards;
};

} // namespace tidwick
