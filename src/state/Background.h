#pragma once

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace tidwick {

// Runs `work` on `pool` and hands its result to `then` on the thread of
// `context` (the main thread for AppState), unless `context` is gone by
// then. `work` must own everything it reads: it may outlive its caller.
template <typename Work, typename Then>
void runInBackground(QThreadPool &pool, QObject *context, Work work, Then then)
{
    QtConcurrent::run(&pool, std::move(work)).then(context, std::move(then));
}

} // namespace tidwick
