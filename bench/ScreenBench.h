#pragma once

#include "GapProbe.h"
#include "state/AppServices.h"

#include <QQmlEngine>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace tidwick {
class AppState;
class SettingsStore;
class Updater;
}

namespace tidwick::bench {

// One screen in a real window over a real AppState, for measuring the main
// thread's longest gap while the screen is used. The home is an empty
// temporary folder (`home()`, under `root()`); a benchmark fills it, or the
// state's lists, before or after `show`. Settings and the Trash stay inside
// it. The QGuiApplication must exist first (offscreen is fine: frames are
// then rendered on the main thread, so they count in the gaps).
class ScreenBench
{
public:
    // `adjust` may change the services (fake scanners, timings) before the
    // state is made.
    explicit ScreenBench(const std::function<void(AppServices &)> &adjust = {});
    ~ScreenBench();

    QString root() const;
    QString home() const;
    AppState &state() { return *m_state; }
    QQmlEngine &engine() { return *m_engine; }

    // Opens a window of `size` holding one `type` of the Tidwick module
    // (for example "SweepReviewView") filling it, and lets it settle.
    QQuickWindow *show(const QString &type, QSize size = QSize(1100, 720));
    QQuickWindow *window() const { return m_window; }
    // The first item below the window's content with this objectName.
    QQuickItem *find(const QString &objectName) const;

    // Runs the event loop for `ms`.
    static void settle(int ms);
    // Runs `action` on the main thread, then the loop for `settleMs`, and
    // returns the longest gap from the action's start to the end.
    Gap measure(const std::function<void()> &action, int settleMs = 600);
    // The worst of `rounds` measures of `action`.
    Gap worstOf(int rounds, const std::function<void()> &action, int settleMs = 600);

    // Prints one line: "screen  step  longest gap  longest busy".
    static void report(const char *screen, const char *step, const Gap &gap);

    // Runs `body` in a child process forked now (before any Qt thread
    // exists), so that a journey measured there and one measured here each
    // meet the page's types and fonts for the first time. True when the
    // child returned 0.
    static bool runApart(const std::function<int()> &body);

private:
    QTemporaryDir m_dir;
    std::shared_ptr<SettingsStore> m_settings;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace tidwick::bench
