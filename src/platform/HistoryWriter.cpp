/*
 * Runs the history store's tasks one at a time on a thread started by the constructor. Before any
 * task, that thread resolves the folder once. It then takes tasks from the queue under the mutex
 * and runs each with the lock released, so posting never waits on a running task. Saves are
 * merged: queueSave keeps only the newest entries of a save not yet begun, plus every waiter's
 * callback, and the posted task collects them with takeSave.
 */
#include "platform/HistoryWriter.h"

namespace tidwick {

HistoryWriter::HistoryWriter(QString folder, qint64 pairsCap) : pairsCap(pairsCap), m_given(std::move(folder))
{
    // Started in the body, after every member is initialised, so the thread never reads a member
    // not yet built.
    m_thread = std::thread([this] { run(); });
}

HistoryWriter::~HistoryWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void HistoryWriter::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
}

void HistoryWriter::runAndWait(const std::function<void()> &task)
{
    std::promise<void> done;
    post([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

bool HistoryWriter::queueSave(const QList<HistoryEntry> &entries, Written written)
{
    const std::lock_guard lock(m_mutex);
    // Only the first call since the last takeSave needs a task, e.g. three saves before it runs
    // write once, calling three callbacks.
    const bool post = !m_save;
    if (!m_save)
        m_save.emplace();
    m_save->entries = entries;
    if (written)
        m_save->written.append(std::move(written));
    return post;
}

HistoryWriter::PendingSave HistoryWriter::takeSave()
{
    const std::lock_guard lock(m_mutex);
    PendingSave save = m_save.value_or(PendingSave());
    m_save.reset();
    return save;
}

void HistoryWriter::run()
{
    // Before any task: each of them works in this folder.
    m_placed.set_value(m_given.isEmpty() ? OwnFolder() : ownFolder(m_given));
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // Reached empty only once stopping, so the destructor returns after every queued task has
        // run.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace tidwick
