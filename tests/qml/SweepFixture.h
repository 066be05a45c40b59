#pragma once

#include "ScreenFixture.h"
#include "statesupport/Gate.h"

namespace tidwick::testing {

// The sweep review's tests: the screen fixture with findings that carry
// every field a row shows, findings made of real files that a sweep moves
// to the fixture's Trash (or fails to), and a removal the test can hold.
class SweepFixture : public ScreenFixture
{
    Q_OBJECT
public:
    SweepFixture();
    ~SweepFixture() override;

    // The screen fixture's fresh start, and nothing ticked or open, the
    // Trash setting on, no scan finished, no removal failing or held.
    Q_INVOKABLE void reset();

    // Straight into a list ("crumbs", "downloads", "leftovers", "backups"):
    // { id, bytes, safety, name, location, explanation, reveal }.
    Q_INVOKABLE void setFindings(const QString &kind, const QVariantList &items);
    // Crumbs over real files in the home, ticked as a scan leaves them:
    // { id, bytes, safety, fails } (a failing one stays where it is).
    Q_INVOKABLE void setSweepableFindings(const QVariantList &items);
    Q_INVOKABLE void setScannedNow();
    // The removal waits before each path until released.
    Q_INVOKABLE void holdRemoval();
    Q_INVOKABLE void releaseRemoval();

    // Every path the removal was asked to move since the last reset, oldest first.
    Q_INVOKABLE QStringList trashedPaths();
    Q_INVOKABLE bool exists(const QString &path) const;

private:
    std::shared_ptr<Gate> m_removalGate;
    int m_made = 0;
    qsizetype m_trashCallsBefore = 0;
};

} // namespace tidwick::testing
