/*
 * Ends a task once: the flag is set before emitting, so a slot that calls finish again returns
 * early.
 */
#include "state/Task.h"

namespace tidwick {

void Task::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

} // namespace tidwick
