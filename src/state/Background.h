#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>

namespace tidwick {

// Runs `work` on `pool` and hands its result to `then` on the main thread,
// unless `context` (an object of the main thread) is gone by then. `work`
// must own everything it reads: it may outlive its caller. `then` always runs
// from the event loop, never inside this call, even when the work is done
// before the continuation is attached.
template <typename Work, typename Then>
void runInBackground(QThreadPool &pool, QObject *context, Work work, Then then)
{
    using Result = std::invoke_result_t<Work>;
    // The guard is read only on the main thread, where the context dies; a
    // continuation bound to the context itself would assert once it is gone.
    QPointer<QObject> guard(context);
    auto future = QtConcurrent::run(&pool, std::move(work));
    if constexpr (std::is_void_v<Result>) {
        future.then([guard, then = std::move(then)]() mutable {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, then = std::move(then)]() mutable {
                    if (guard)
                        then();
                },
                Qt::QueuedConnection);
        });
    } else {
        future.then([guard, then = std::move(then)](Result result) mutable {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, then = std::move(then), result = std::move(result)]() mutable {
                    if (guard)
                        then(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace tidwick
