#include "scan/MountWatch.h"

#include <QByteArray>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

class MountWatch
{
public:
    // One poll when nothing changed. The namespace is looked at only when
    // the table is read: the process enters another one (tests do, before
    // their first walk) only before it walks, never during a scan.
    std::shared_ptr<const MountSnapshot> current()
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd >= 0 && m_snapshot && !changed())
            return m_snapshot;
        const ino_t space = mountNamespace();
        if (m_fd < 0 || space != m_namespace)
            reopen(space);
        m_snapshot = read();
        // Unreadable: an empty table, as a fresh read would give, and tried again next time.
        return m_snapshot ? m_snapshot : std::make_shared<const MountSnapshot>();
    }

private:
    static ino_t mountNamespace()
    {
        struct stat st {};
        return ::stat("/proc/self/ns/mnt", &st) == 0 ? st.st_ino : 0;
    }

    void reopen(ino_t space)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_namespace = space;
        m_snapshot.reset();
    }

    // The kernel flags a mount or unmount since this file's last poll.
    bool changed() const
    {
        struct pollfd watched {m_fd, POLLPRI, 0};
        return ::poll(&watched, 1, 0) != 0;
    }

    std::shared_ptr<const MountSnapshot> read()
    {
        if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
            return nullptr;
        auto snapshot = std::make_shared<MountSnapshot>();
        std::string text;
        char buffer[16384];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        snapshot->points = MountTable::fromMountInfo(text);
        snapshot->table = parseMountInfo(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
        return snapshot;
    }

    std::mutex m_mutex;
    int m_fd = -1;
    ino_t m_namespace = 0;
    std::shared_ptr<const MountSnapshot> m_snapshot;
};

} // namespace

std::shared_ptr<const MountSnapshot> currentMounts()
{
    // Never destroyed: a walk may still ask while the process exits.
    static MountWatch *watch = new MountWatch;
    return watch->current();
}

} // namespace tidwick
