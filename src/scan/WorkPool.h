#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tidwick {

// A small work-stealing pool for walks that split into many short tasks.
// Each worker keeps its own queue, runs its newest task first (depth first,
// so memory stays small) and steals the oldest task of another queue when
// its own is empty. No task ever waits for another: a task that depends on
// others is finished by whichever of them completes last. A thread that
// needs a result helps run tasks until it is there instead of blocking.
class WorkPool
{
public:
    struct Task {
        void (*run)(void *) = nullptr;
        void *argument = nullptr;
    };

    // One pool for the process: as many threads as cores, less the caller.
    static WorkPool &shared();

    explicit WorkPool(unsigned workers);
    ~WorkPool();
    WorkPool(const WorkPool &) = delete;
    WorkPool &operator=(const WorkPool &) = delete;

    void push(Task task);

    // Runs tasks on the calling thread until `done` answers true, sleeping
    // only while there is nothing to run. Whoever makes `done` true must
    // call wakeHelpers() afterwards.
    void helpUntil(const std::function<bool()> &done);
    void wakeHelpers();

    // Whether the calling thread is running one of this pool's tasks.
    bool isRunningTask() const;

private:
    struct alignas(64) Queue {
        std::mutex mutex;
        std::deque<Task> tasks;
    };

    bool take(std::size_t own, Task &task);
    void workerLoop(std::size_t index);
    void sleepUntil(const std::function<bool()> &ready);

    std::vector<std::unique_ptr<Queue>> m_queues;  // one per worker, then one for outside threads
    std::vector<std::thread> m_threads;
    std::atomic<long> m_queued{0};
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
};

} // namespace tidwick
