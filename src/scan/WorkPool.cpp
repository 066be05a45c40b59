#include "scan/WorkPool.h"

#include <algorithm>

namespace tidwick {

namespace {

// The queue of the pool thread running this code; outside threads share the last one.
thread_local const WorkPool *t_pool = nullptr;
thread_local std::size_t t_queue = 0;

} // namespace

WorkPool &WorkPool::shared()
{
    // Never destroyed: a scan still running while the process exits must
    // not find its pool gone.
    static WorkPool *pool = new WorkPool(std::max(1u, std::thread::hardware_concurrency()) - 1);
    return *pool;
}

WorkPool::WorkPool(unsigned workers)
{
    for (unsigned i = 0; i <= workers; ++i)
        m_queues.push_back(std::make_unique<Queue>());
    for (unsigned i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { workerLoop(i); });
}

WorkPool::~WorkPool()
{
    {
        const std::lock_guard lock(m_sleepMutex);
        m_stopping = true;
        for (Sleeper *sleeper : m_idle) {
            sleeper->woken = true;
            sleeper->wake.notify_one();
        }
        m_idle.clear();
    }
    for (std::thread &thread : m_threads)
        thread.join();
    // Tasks still queued (a batch helper that found nothing left) release what they hold.
    Task task;
    while (take(m_queues.size() - 1, task))
        task.run(task.argument);
}

void WorkPool::push(Task task, bool wakeOne)
{
    Queue &queue = *m_queues[t_pool == this ? t_queue : m_queues.size() - 1];
    {
        const std::lock_guard lock(queue.mutex);
        queue.tasks.push_back(task);
    }
    m_queued.fetch_add(1);
    // Paired with the sleeper count raised before a sleeper looks at the
    // queue count: one of the two always sees the other, so no wake is lost.
    if (wakeOne && m_sleepers.load() > 0) {
        const std::lock_guard lock(m_sleepMutex);
        if (!m_idle.empty()) {
            Sleeper *sleeper = m_idle.back();  // the latest to fall asleep: its caches are warmest
            m_idle.pop_back();
            sleeper->woken = true;
            sleeper->wake.notify_one();
        }
    }
}

bool WorkPool::take(std::size_t own, Task &task)
{
    {
        Queue &queue = *m_queues[own];
        const std::lock_guard lock(queue.mutex);
        if (!queue.tasks.empty()) {
            task = queue.tasks.back();
            queue.tasks.pop_back();
            m_queued.fetch_sub(1);
            return true;
        }
    }
    const std::size_t count = m_queues.size();
    for (std::size_t step = 1; step < count; ++step) {
        Queue &victim = *m_queues[(own + step) % count];
        const std::lock_guard lock(victim.mutex);
        if (!victim.tasks.empty()) {
            task = victim.tasks.front();
            victim.tasks.pop_front();
            m_queued.fetch_sub(1);
            return true;
        }
    }
    return false;
}

// The sleeper count is raised, the sleeper listed and the queue looked at
// under one hold of the lock, so a push that sees a sleeper finds it listed.
void WorkPool::sleepUntil(Sleeper &me, const std::function<bool()> &ready)
{
    std::unique_lock lock(m_sleepMutex);
    m_sleepers.fetch_add(1);
    me.woken = false;
    m_idle.push_back(&me);
    me.wake.wait(lock, [&] { return me.woken || m_queued.load() > 0 || ready(); });
    forget(me);
    m_sleepers.fetch_sub(1);
}

void WorkPool::forget(Sleeper &sleeper)
{
    const auto found = std::find(m_idle.begin(), m_idle.end(), &sleeper);
    if (found != m_idle.end())
        m_idle.erase(found);
}

void WorkPool::workerLoop(std::size_t index)
{
    t_pool = this;
    t_queue = index;
    Sleeper me;
    Task task;
    while (!m_stopping.load()) {
        if (take(index, task)) {
            task.run(task.argument);
            continue;
        }
        sleepUntil(me, [this] { return m_stopping.load(); });
    }
}

void WorkPool::helpUntil(Wait &wait)
{
    const WorkPool *outerPool = t_pool;
    const std::size_t outerQueue = t_queue;
    const std::size_t own = t_pool == this ? t_queue : m_queues.size() - 1;
    t_pool = this;
    t_queue = own;
    Task task;
    while (!wait.isDone()) {
        if (take(own, task))
            task.run(task.argument);
        else
            sleepUntil(wait.m_sleeper, [&] { return wait.isDone(); });
    }
    // finish() may still hold the lock, about to wake this thread's sleeper.
    { const std::lock_guard lock(m_sleepMutex); }
    t_pool = outerPool;
    t_queue = outerQueue;
}

bool WorkPool::isRunningTask() const
{
    return t_pool == this;
}

void WorkPool::finish(Wait &wait)
{
    const std::lock_guard lock(m_sleepMutex);
    wait.m_done.store(true, std::memory_order_release);
    forget(wait.m_sleeper);
    wait.m_sleeper.woken = true;
    wait.m_sleeper.wake.notify_one();
}

} // namespace tidwick
