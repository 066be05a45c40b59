/*
 * Runs a function in a forked child under ptrace and reports each of its system-call stops to a
 * callback. The child asks to be traced and stops itself. The parent then resumes it one system
 * call at a time and decodes each stop with PTRACE_GET_SYSCALL_INFO. Other signals are held and
 * delivered on the next resume. Entry stops record the call number for the exit stop that follows.
 */
#include "support/TracedChild.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tidwick::testing {

int runTraced(const std::function<void()> &body, const std::function<void(const SyscallStop &)> &atStop)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(111);
        ::raise(SIGSTOP);
        body();
        ::_exit(0);
    }
    int status = 0;
    // The first stop must be the child's own SIGSTOP. Otherwise the child is reaped and -1
    // returned.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ::waitpid(child, &status, 0);
        return -1;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int signal = 0;
    long lastNumber = -1;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void *>(long(signal))) != 0)
            break;
        signal = 0;
        if (::waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 111 ? -1 : WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return 128 + WTERMSIG(status);
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // Resetting signal after each resume delivers a held signal only once.
            signal = WSTOPSIG(status);  // passed on
            continue;
        }
        __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void *>(sizeof info), &info) <= 0)
            continue;
        SyscallStop stop;
        stop.pid = child;
        stop.entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
        if (stop.entry) {
            stop.number = lastNumber = long(info.entry.nr);
            for (int i = 0; i < 6; ++i)
                stop.args[i] = long(info.entry.args[i]);
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            // An exit stop carries no call number, so the number from the entry stop before it is
            // reused.
            stop.number = lastNumber;
            stop.result = long(info.exit.rval);
        } else {
            continue;
        }
        atStop(stop);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // Reached only when a resume or a wait fails. The child is then killed and reaped.
    return -1;
}

} // namespace tidwick::testing
