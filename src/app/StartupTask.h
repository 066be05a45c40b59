#pragma once

#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlparserstatus.h>

namespace tidwick {

// The main window's start-up work, living exactly as long as the root view
// that holds it (`StartupTask { state: AppState }`): once both the view and
// the state are there, it starts the scheduled-scan loop (which AppState
// starts only once per process), measures the disk, then re-reads the
// volume figures every timing.volumeRefresh and whenever the application
// becomes active. Closing the window ends the refreshes; reopening it
// starts them anew in a new root view.
class StartupTask : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tidwick::AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    explicit StartupTask(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    bool isRunning() const { return m_refresh.isActive(); }
    const QTimer &refreshTimer() const { return m_refresh; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stateChanged();
    void runningChanged();

private:
    void start();
    void applicationStateChanged(Qt::ApplicationState applicationState);

    QPointer<AppState> m_state;
    QTimer m_refresh;
    bool m_complete = false;
};

} // namespace tidwick
