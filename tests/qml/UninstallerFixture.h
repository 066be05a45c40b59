#pragma once

#include "model/InstalledApp.h"
#include "platform/ApplicationQuitter.h"
#include "statesupport/Gate.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <QVariantList>
#include <memory>

namespace tidwick::testing {

class ScreenFixture;
class SwitchableQuitter;

// What the uninstaller's tests do beyond ScreenFixture (the context property
// `uninstaller`): real application bundles in the fixture home, with icons,
// leftovers and launch agents, an application scan the test releases, and
// running applications and quits it decides.
class UninstallerFixture : public QObject
{
    Q_OBJECT
public:
    // Installs the fakes; construct it before the state is first used.
    explicit UninstallerFixture(ScreenFixture &screens);
    ~UninstallerFixture() override;

    // The screen fixture's fresh start, with no application installed or
    // listed, nothing running, nothing chosen or unticked, no outcome, the
    // Trash on, and the list scanned a moment ago.
    Q_INVOKABLE void reset();

    // A bundle in /Applications with what it keeps in ~/Library, made real
    // on disk: { name, bytes (of its executable), version (none: "—"),
    // daysAgo (last use; none: never opened), icon ("good", "broken",
    // "none"), parts: [{ kind, bytes, unreadable }], launchAgents (count) }.
    // It is listed by the scan that comes next; returns the bundle's path.
    Q_INVOKABLE QString addApp(const QVariantMap &wanted);
    // The added applications put straight into the state's list.
    Q_INVOKABLE void listApps();
    // The next visit scans: the last scan is forgotten. The scan waits for
    // finishScan.
    Q_INVOKABLE void forgetScan();
    Q_INVOKABLE void finishScan();

    Q_INVOKABLE void setRunning(const QString &bundle, bool running);
    // Whether a running application asked to quit ends (default) or not.
    Q_INVOKABLE void setQuits(bool quits);
    Q_INVOKABLE QStringList quitRequests() const;

    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE int iconLookups(const QString &bundle) const;
    // What the icon cache holds for the bundle is our generic icon.
    Q_INVOKABLE bool drawsGenericIcon(const QString &bundle) const;

private:
    InstalledApp appOf(const QVariantMap &wanted, const QString &bundle);

    ScreenFixture &m_screens;
    std::shared_ptr<SwitchableQuitter> m_quitter;
    mutable QMutex m_mutex;  // the fake scan reads the apps on its threads
    QList<InstalledApp> m_apps;
    std::shared_ptr<Gate> m_scanGate;
    int m_made = 0;
    int m_resets = 0;
};

} // namespace tidwick::testing
