#pragma once

#include "ScreenFixture.h"

#include <QObject>
#include <QVariantList>

namespace tidwick::testing {

// The storage map's part of a screen test (the context property `storage`):
// the trees its measurement finds, held until the test lets it end, or put
// straight into the state as a finished measurement would leave them.
// A tree is { name, bytes, kind ("folder", "file" or "rest"; folder when
// absent), children: [trees] }; folders and files get a place under "/r".
class StorageFixture : public QObject
{
    Q_OBJECT
public:
    explicit StorageFixture(ScreenFixture &screen);

    // Never measured, at the root, nothing hovered, no measurement running.
    Q_INVOKABLE void reset();
    // What the next measurement finds, one tree per root.
    Q_INVOKABLE void setTrees(const QVariantList &trees);
    Q_INVOKABLE void setSystemBytes(double bytes);
    // Lets the running measurement end; true once its results are in.
    Q_INVOKABLE bool finishMeasuring();
    // The state as a measurement that just ended leaves it.
    Q_INVOKABLE void setMeasured(const QVariantList &trees, bool skippedProtected = false);
    // What reading the volume's figures answers from now on (the
    // measurement reads them first); reset puts back 500 GB with 100 GB free.
    Q_INVOKABLE void setVolume(double total, double free, const QString &name);
    // How many roots the measurements so far have walked.
    Q_INVOKABLE int rootWalks() const;

private:
    ScreenFixture &m_screen;
};

} // namespace tidwick::testing
