#include "scan/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>

namespace tidwick {

bool DirectoryReader::next(DirectoryEntry &entry)
{
    for (;;) {
        if (m_offset >= m_length) {
            const ssize_t read = ::getdents64(m_fd, m_buffer, bufferSize);
            if (read <= 0)
                return false;
            m_length = read;
            m_offset = 0;
        }
        const auto *raw = reinterpret_cast<const struct dirent64 *>(m_buffer + m_offset);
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

char *ReadBuffers::at(std::size_t depth)
{
    while (m_levels.size() <= depth)
        m_levels.push_back(std::make_unique<char[]>(DirectoryReader::bufferSize));
    return m_levels[depth].get();
}

int openFolderAt(int dirFd, const char *name)
{
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace tidwick
