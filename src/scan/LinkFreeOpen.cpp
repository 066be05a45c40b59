#include "scan/LinkFreeOpen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Cleared once the kernel (or a sandbox's filter) turns openat2 down.
std::atomic<bool> g_openat2{true};

} // namespace

bool isPlainAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path.size() == 1)
        return true;
    if (path.back() == '/')
        return false;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int openWithoutLinks(const std::string &path, int flags)
{
    if (!g_openat2.load(std::memory_order_relaxed) || !isPlainAbsolutePath(path)) {
        errno = ELOOP;
        return -1;
    }
    struct open_how how {};
    // A link as the last component must fail as a link (ELOOP), whatever an
    // O_NOFOLLOW would make of it with O_DIRECTORY (ENOTDIR).
    how.flags = unsigned(flags & ~O_NOFOLLOW);
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd >= 0)
        return int(fd);
    if (errno == ENOSYS || errno == EPERM || errno == E2BIG) {
        g_openat2.store(false, std::memory_order_relaxed);
        errno = ELOOP;
    }
    return -1;
}

int openTellingLinks(const std::string &path, int flags, bool &noLinks)
{
    int fd = openWithoutLinks(path, flags);
    noLinks = fd >= 0;
    if (fd < 0 && errno == ELOOP)
        fd = ::openat(AT_FDCWD, path.c_str(), flags);
    return fd;
}

} // namespace tidwick
