#pragma once

#include <functional>
#include <sys/types.h>

namespace tidwick::testing {

// One stop of a traced process at a system call's entry or exit.
struct SyscallStop {
    pid_t pid = 0;
    bool entry = false;
    long number = 0;      // at its exit too
    long args[6] = {};    // at entry
    long result = 0;      // at exit
};

// Runs `body` in a forked child whose main thread stops at each system
// call's entry and exit; `atStop` runs in this process at every stop, the
// child held still meanwhile. Threads the child starts are not traced.
// Returns the child's exit status, or -1 where tracing isn't allowed.
int runTraced(const std::function<void()> &body, const std::function<void(const SyscallStop &)> &atStop);

} // namespace tidwick::testing
