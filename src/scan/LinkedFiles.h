#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tidwick {

// A file as the file system knows it, whichever link names it.
struct FileKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FileKey &) const = default;
};
struct FileKeyHash {
    std::size_t operator()(const FileKey &key) const
    {
        return std::hash<std::uint64_t>()(std::uint64_t(key.inode) * 0x9e3779b97f4a7c15ULL
                                          ^ std::uint64_t(key.device));
    }
};

// The files with more than one hard link that a walk has met, so that it
// counts each once, as du does. Only such files are kept, spread over
// shards so the threads of a walk seldom wait for each other.
class LinkedFiles
{
public:
    // True the first time the walk meets this file.
    bool firstSight(dev_t device, ino_t inode)
    {
        const FileKey key{device, inode};
        const std::size_t hash = FileKeyHash()(key);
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
    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_set<FileKey, FileKeyHash> seen;
    };
    std::array<Shard, 16> m_shards;
};

// What the walks of a removal's places learn of the files with several hard
// links below them: each file's allocated size and link count, how many of
// its links lie below the places, the first place (by index) holding one,
// and, from a walk after the removal, whether a link is still there. A file
// frees its blocks only when its last link goes: every link lay below the
// places and none stays. Only such files are kept; most removals meet none.
class LinkLedger
{
public:
    // Before the removal: one link of the file, below place `place`.
    void meet(const struct stat &st, std::size_t place)
    {
        Shard &shard = shardOf({st.st_dev, st.st_ino});
        const std::lock_guard lock(shard.mutex);
        auto [it, added] = shard.files.try_emplace({st.st_dev, st.st_ino});
        File &file = it->second;
        if (added) {
            file = {std::int64_t(st.st_blocks) * 512, std::uint64_t(st.st_nlink), 0, place, false};
            m_count.fetch_add(1, std::memory_order_relaxed);
        }
        ++file.met;
        file.place = std::min(file.place, place);
    }

    // After the removal: whether the file was met before; if so, it stays.
    bool stays(dev_t device, ino_t inode)
    {
        if (isEmpty())
            return false;
        Shard &shard = shardOf({device, inode});
        const std::lock_guard lock(shard.mutex);
        const auto found = shard.files.find({device, inode});
        if (found == shard.files.end())
            return false;
        found->second.stays = true;
        return true;
    }

    bool isEmpty() const { return m_count.load(std::memory_order_relaxed) == 0; }

    // The bytes that left with the files whose every link was below the
    // places and none stays, each file counted once, at the first place
    // that held it. Call once the walks are done.
    std::vector<std::int64_t> freedPerPlace(std::size_t places) const
    {
        std::vector<std::int64_t> freed(places, 0);
        for (const Shard &shard : m_shards)
            for (const auto &[key, file] : shard.files)
                if (file.met >= file.links && !file.stays && file.place < places)
                    freed[file.place] += file.bytes;
        return freed;
    }

private:
    struct File {
        std::int64_t bytes;
        std::uint64_t links;
        std::uint64_t met;
        std::size_t place;
        bool stays;
    };
    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_map<FileKey, File, FileKeyHash> files;
    };

    Shard &shardOf(const FileKey &key) { return m_shards[FileKeyHash()(key) % m_shards.size()]; }

    std::array<Shard, 16> m_shards;
    std::atomic<std::size_t> m_count{0};
};

} // namespace tidwick
