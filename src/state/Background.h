#pragma once

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>

namespace tidwick {

// Runs `work` on `pool` and hands its result to `then` on the thread of
// `context` (the main thread for AppState), unless `context` is gone by
// then. `work` must own everything it reads: it may outlive its caller.
// `then` always runs from the event loop, never inside this call, even when
// the work is done before the continuation is attached.
template <typename Work, typename Then>
void runInBackground(QThreadPool &pool, QObject *context, Work work, Then then)
{
    using Result = std::invoke_result_t<Work>;
    auto future = QtConcurrent::run(&pool, std::move(work));
    if constexpr (std::is_void_v<Result>) {
        future.then(context, [context, then = std::move(then)]() mutable {
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        });
    } else {
        future.then(context, [context, then = std::move(then)](Result result) mutable {
            QMetaObject::invokeMethod(
                context,
                [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); },
                Qt::QueuedConnection);
        });
    }
}

} // namespace tidwick
