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
//
// Every idle thread sleeps on a condition of its own: a new task wakes one
// of them, and the end of a piece of work wakes only the thread that waits
// for it.
class WorkPool
{
    struct Sleeper {
        std::condition_variable wake;
        bool woken = false;
    };

public:
    struct Task {
        void (*run)(void *) = nullptr;
        void *argument = nullptr;
    };

    // One thread's wait for a result: it helps in helpUntil() until whoever
    // makes the result calls finish().
    class Wait
    {
    public:
        bool isDone() const { return m_done.load(std::memory_order_acquire); }

    private:
        friend class WorkPool;
        std::atomic<bool> m_done{false};
        Sleeper m_sleeper;
    };

    // One pool for the process: as many threads as cores, less the caller.
    static WorkPool &shared();

    explicit WorkPool(unsigned workers);
    ~WorkPool();
    WorkPool(const WorkPool &) = delete;
    WorkPool &operator=(const WorkPool &) = delete;

    // `wakeOne`: false for a task the pushing thread is about to take itself.
    void push(Task task, bool wakeOne = true);

    // Runs tasks on the calling thread until finish(wait), sleeping only
    // while there is nothing to run.
    void helpUntil(Wait &wait);
    // Ends the wait and wakes its thread alone; `wait` may be gone as soon
    // as this returns.
    void finish(Wait &wait);

    // Whether the calling thread is running one of this pool's tasks.
    bool isRunningTask() const;
    std::size_t workerCount() const { return m_threads.size(); }

private:
    struct alignas(64) Queue {
        std::mutex mutex;
        std::deque<Task> tasks;
    };

    bool take(std::size_t own, Task &task);
    void workerLoop(std::size_t index);
    void sleepUntil(Sleeper &me, const std::function<bool()> &ready);
    void forget(Sleeper &sleeper);

    std::vector<std::unique_ptr<Queue>> m_queues;  // one per worker, then one for outside threads
    std::vector<std::thread> m_threads;
    std::atomic<long> m_queued{0};
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_sleepMutex;
    std::vector<Sleeper *> m_idle;  // asleep and not yet woken, under m_sleepMutex
};

} // namespace tidwick
