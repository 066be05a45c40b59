/*
 * Builds one state, updater and QML engine over a temporary folder, loads one Tidwick type into a
 * window, and times the main event loop around actions with GapProbe. show must come before find,
 * and measure, worstOf and settle all spin the calling thread's event loop.
 */
#include "ScreenBench.h"

#include "app/AppIconProvider.h"
#include "app/QmlInstances.h"
#include "app/Updater.h"
#include "platform/Notifications.h"
#include "platform/SettingsStore.h"
#include "state/AppState.h"

#include <QDir>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace tidwick::bench {

ScreenBench::ScreenBench(const std::function<void(AppServices &)> &adjust)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Users/ann"));
    m_settings = std::make_shared<SettingsStore>(m_dir.filePath(QStringLiteral("settings.plist")));
    AppServices services = AppServices::forEnvironment(
        Environment::forRoot(home(), root()), m_settings,
        std::make_shared<RecordingNotifications>(NotificationAuthorization::denied));
    // Set before adjust runs, so a benchmark can still replace this probe.
    services.probeFullDiskAccess = [] { return PermissionStatus::granted; };
    if (adjust)
        adjust(services);
    m_state = std::make_unique<AppState>(std::move(services));
    m_state->setHasOnboarded(true);
    QmlInstance<AppState>::set(m_state.get());
    m_updater = std::make_unique<Updater>(*m_settings, UpdaterConfig::fromBuild(),
                                          std::make_shared<SystemClock>(), [](const QUrl &) { return false; });
    QmlInstance<Updater>::set(m_updater.get());
    m_engine = std::make_unique<QQmlEngine>();
    // Qt 6.4 does not look for modules in the resources by default.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppIconProvider::install(*m_engine);
}

ScreenBench::~ScreenBench()
{
    // The window is destroyed before the engine that made it, and both go before the instances are
    // unset and the state is shut down.
    delete m_window;
    m_engine.reset();
    QmlInstance<Updater>::set(nullptr);
    QmlInstance<AppState>::set(nullptr);
    m_state->shutdown();
}

QString ScreenBench::root() const
{
    return m_dir.path();
}

QString ScreenBench::home() const
{
    return m_dir.filePath(QStringLiteral("Users/ann"));
}

bool ScreenBench::runApart(const std::function<int()> &body)
{
    // In the child, _Exit ends the process with body's return value and runs no destructors of the
    // state fork copied. A failed fork (negative pid), a failed wait or anything but a normal exit
    // with 0 gives false.
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(body());
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QQuickWindow *ScreenBench::show(const QString &type, QSize size)
{
    QQmlComponent component(m_engine.get());
    // The type name is pasted into the QML text: "SweepReviewView" gives a Window holding
    // "SweepReviewView { anchors.fill: parent }". The URL gives the component a location under the
    // temporary folder.
    component.setData(QStringLiteral("import QtQuick\nimport Tidwick\n"
                                     "Window { color: Color.windowBackground; %1 { anchors.fill: parent } }")
                          .arg(type)
                          .toUtf8(),
                      QUrl::fromLocalFile(m_dir.filePath(type + QStringLiteral(".qml"))));
    QObject *made = component.create();
    m_window = qobject_cast<QQuickWindow *>(made);
    // A load error, or a root object that is not a window, prints the component's errors and ends
    // the process with status 1.
    if (!m_window) {
        std::fprintf(stderr, "screen bench: %s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    m_window->resize(size);
    m_window->show();
    // 800 ms of event loop let the first frames and startup work pass before any measurement.
    settle(800);
    return m_window;
}

QQuickItem *ScreenBench::find(const QString &objectName) const
{
    return m_window ? m_window->contentItem()->findChild<QQuickItem *>(objectName) : nullptr;
}

// A nested local loop quit by a single-shot timer, so events, timers and frames keep running while
// the caller waits.
void ScreenBench::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Gap ScreenBench::measure(const std::function<void()> &action, int settleMs)
{
    // The probe starts before the action, so the action's own run on the main thread falls inside
    // the first gap.
    GapProbe probe;
    probe.start();
    action();
    settle(settleMs);
    return probe.stop();
}

Gap ScreenBench::worstOf(int rounds, const std::function<void()> &action, int settleMs)
{
    Gap worst;
    for (int round = 0; round < rounds; ++round) {
        const Gap gap = measure(action, settleMs);
        // Each field is maximised on its own, so the two figures can come from different rounds;
        // zero rounds leave both at 0.
        worst.longestMs = std::max(worst.longestMs, gap.longestMs);
        worst.longestBusyMs = std::max(worst.longestBusyMs, gap.longestBusyMs);
    }
    return worst;
}

void ScreenBench::report(const char *screen, const char *step, const Gap &gap)
{
    std::printf("%-14s %-44s longest gap %7.2f ms   busy %7.2f ms\n", screen, step, gap.longestMs,
                gap.longestBusyMs);
    // Flushed after each line so it appears at once when stdout is a pipe or file.
    std::fflush(stdout);
}

} // namespace tidwick::bench
