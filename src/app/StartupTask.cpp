/*
 * Starts the main window's periodic work once both the QML component is complete and an AppState
 * is set, whichever happens last, and afterwards keeps the volume figures fresh on a timer and
 * whenever the application becomes active.
 */
#include "app/StartupTask.h"

#include "state/AppState.h"

#include <QGuiApplication>

namespace tidwick {

StartupTask::StartupTask(QObject *parent) : QObject(parent)
{
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (m_state)
            m_state->refreshVolumeFigures();
    });
}

void StartupTask::setState(AppState *state)
{
    // The state can be set only once; a later, different state is ignored with a warning.
    if (m_state == state)
        return;
    if (m_state) {
        qWarning("StartupTask: the state is set once.");
        return;
    }
    m_state = state;
    emit stateChanged();
    start();
}

void StartupTask::componentComplete()
{
    m_complete = true;
    start();
}

void StartupTask::start()
{
    // setState and componentComplete both call this, and the active timer marks that the work has
    // already started.
    if (!m_complete || !m_state || m_refresh.isActive())
        return;
    m_state->startAutoScanLoop();
    m_state->refreshDisk();
    m_refresh.start(m_state->services().timing.volumeRefresh);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &StartupTask::applicationStateChanged);
    emit runningChanged();
}

void StartupTask::applicationStateChanged(Qt::ApplicationState applicationState)
{
    if (applicationState == Qt::ApplicationActive && m_state)
        m_state->refreshVolumeFigures();
}

} // namespace tidwick
