#pragma once

#include <QObject>
#include <memory>
#include <stop_token>

namespace tidwick {

// One cancellable piece of work that AppState started. Its stop token
// reaches the scanners; `finished` tells whoever waits for it. Cancelling
// only asks: the work ends when its last step calls finish(), and a
// cancelled task stores nothing on the way. Main thread only.
class Task final : public QObject
{
    Q_OBJECT
public:
    std::stop_token stopToken() const { return m_stop.get_token(); }
    bool isCancelled() const { return m_stop.stop_requested(); }
    void cancel() { m_stop.request_stop(); }

    bool isFinished() const { return m_finished; }
    // The first call emits `finished`; later ones do nothing.
    void finish();

signals:
    void finished();

private:
    std::stop_source m_stop;
    bool m_finished = false;
};

// What AppState keeps in a task property; equal when it denotes the same task.
using TaskHandle = std::shared_ptr<Task>;

inline TaskHandle makeTask()
{
    return std::make_shared<Task>();
}

// Cancels the task a handle holds, if any.
inline void cancelTask(const TaskHandle &task)
{
    if (task)
        task->cancel();
}

} // namespace tidwick
