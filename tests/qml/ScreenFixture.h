#pragma once

#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"

#include <QObject>
#include <QVariantList>
#include <memory>

namespace tidwick::testing {

// What a screen test does to the AppState under the screen, from QML (the
// context property `fixture`): one AppState over a fixture home for the
// whole run, its scanners gated fakes that answer what the test set once
// their gates open, put back to a fresh start by `reset`.
class ScreenFixture : public QObject
{
    Q_OBJECT
public:
    ScreenFixture();
    ~ScreenFixture() override;

    AppState &state() { return m_fixture.state(); }

    // What a screen's own fixture builds on: the fixture home and the fakes.
    StateFixture &stateFixture() { return m_fixture; }
    GatedScanners &fakes() { return *m_fakes; }

    // A fresh start: idle, nothing found, overview selected, access granted,
    // a 500 GB volume measured in full, every gate closed.
    Q_INVOKABLE void reset();

    // Findings each scanner answers, as lists of { id, bytes, safety }
    // (safety 0 safe, 1 regenerates, 2 review); kind is "crumbs",
    // "downloads", "leftovers", "backups" or "developer". `files` gives the
    // large files as { bytes, days } (age in days).
    Q_INVOKABLE void setScanResult(const QString &kind, const QVariantList &items);
    Q_INVOKABLE void setLargeFiles(const QVariantList &files);
    Q_INVOKABLE void openGate(const QString &kind);
    Q_INVOKABLE void openGates();

    // The same findings put straight into the state's lists.
    Q_INVOKABLE void setFound(const QString &kind, const QVariantList &items);
    // Findings made of real files in the fixture home, which a sweep removes.
    Q_INVOKABLE void setSweepableCrumbs(const QVariantList &sizes);

    Q_INVOKABLE void setPhase(int phase);
    Q_INVOKABLE void setAccess(bool granted);
    Q_INVOKABLE void setScanLocation(const QString &location);
    Q_INVOKABLE void setSweepOutcome(double freedMB, bool toTrash, const QString &problem);
    Q_INVOKABLE void setLastSweptNow();
    // { total, free, purgeable, system, apps, media, documents, developer,
    // complete, skipped: [raw values], name }; absent figures are none.
    Q_INVOKABLE void setDisk(const QVariantMap &figures);

    // Whether the desktop opens what it is handed (a file, a folder, the
    // Trash) and its file manager shows what it is asked for; both do after reset.
    Q_INVOKABLE void setDesktopAnswers(bool opens);
    Q_INVOKABLE QStringList openedURLs() const;
    // The paths "Show in Finder" asked the file manager for, oldest first.
    Q_INVOKABLE QStringList revealedPaths() const;
    Q_INVOKABLE int historyCount() const;

private:
    QList<CleanupItem> items(const QVariantList &list) const;

    StateFixture m_fixture;
    std::shared_ptr<GatedScanners> m_fakes;
    int m_files = 0;
};

} // namespace tidwick::testing
