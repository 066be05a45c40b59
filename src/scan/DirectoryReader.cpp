/*
 * Walks the records getdents64 writes into the caller's buffer, refilling it whenever every record
 * has been consumed. It hands out each name except "." and "..", pointing into that buffer.
 */
#include "scan/DirectoryReader.h"

#include <dirent.h>
#include <string>

namespace tidwick {

bool DirectoryReader::next(DirectoryEntry &entry)
{
    for (;;) {
        if (m_offset >= m_length) {
            const ssize_t read = ::getdents64(m_fd, m_buffer, bufferSize);
            // Zero means the end of the directory and a negative value means an error; both end
            // the listing.
            if (read <= 0)
                return false;
            m_length = read;
            m_offset = 0;
        }
        const auto *raw = reinterpret_cast<const struct dirent64 *>(m_buffer + m_offset);
        // d_reclen includes padding, so stepping by it lands exactly on the next record.
        m_offset += raw->d_reclen;
        const char *name = raw->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        entry.name = name;
        entry.length = std::char_traits<char>::length(name);
        entry.type = raw->d_type;
        return true;
    }
}

} // namespace tidwick
