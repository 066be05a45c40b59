#pragma once

#include <cstddef>
#include <dirent.h>
#include <string_view>

namespace tidwick {

// One directory entry as the kernel lists it; `name` lives in the reader's
// buffer until the next call.
struct DirectoryEntry {
    const char *name = nullptr;
    std::size_t length = 0;
    unsigned char type = 0;  // DT_DIR, DT_REG, DT_LNK, ... or DT_UNKNOWN

    std::string_view view() const { return {name, length}; }
};

// Lists an open directory straight from getdents64 into a caller-owned
// buffer, so a walk allocates nothing per folder or per entry.
class DirectoryReader
{
public:
    static constexpr std::size_t bufferSize = 32 * 1024;

    DirectoryReader(int fd, char *buffer) : m_fd(fd), m_buffer(buffer) {}

    // The next entry other than "." and ".."; false at the end or on a read error.
    bool next(DirectoryEntry &entry);

private:
    int m_fd;
    char *m_buffer;
    long m_length = 0;
    long m_offset = 0;
};

// "." and ".." are never reported, so a leading dot means a hidden name.
inline bool isHiddenName(const char *name)
{
    return name[0] == '.';
}

} // namespace tidwick
