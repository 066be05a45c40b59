/*
 * Extends the screen fixture with the sweep review's findings and a removal that the test
 * controls. setFindings fills a list from QML maps, and setSweepableFindings writes real files in
 * the fixture home and marks some of them to fail. holdRemoval puts a gate before each path the
 * removal handles. reset records how many trash calls came before, so trashedPaths reports only
 * the current test's calls.
 */
#include "SweepFixture.h"

#include "platform/FileInfo.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/SweepItems.h"

#include <QTest>

namespace tidwick::testing {

SweepFixture::SweepFixture() = default;

SweepFixture::~SweepFixture()
{
    // Opens any held gate so that a removal waiting on it is not left blocked.
    releaseRemoval();
}

void SweepFixture::reset()
{
    // Released before the wait below, because a sweep blocked on the gate would never end and the
    // wait would time out.
    releaseRemoval();
    ScreenFixture::reset();
    AppState &s = state();
    if (!QTest::qWaitFor([&s] { return !s.isSweeping(); }, 5000))
        qWarning("The last test's sweep is still running.");
    s.setSweepSelection({});
    s.setExpandedSweepItems({});
    s.setAlwaysUseTrash(true);
    stateFixture().removal->clearFailures();
    m_trashCallsBefore = stateFixture().removal->trashCalls().size();
}

void SweepFixture::setFindings(const QString &kind, const QVariantList &list)
{
    QList<CleanupItem> items;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        const QString id = map.value(QStringLiteral("id")).toString();
        CleanupItem item = cleanupItem(id, qint64(map.value(QStringLiteral("bytes")).toDouble()),
                                       static_cast<Safety>(map.value(QStringLiteral("safety")).toInt()));
        // The name defaults to the id, and revealURL is set only when the map has reveal.
        item.name = map.value(QStringLiteral("name"), id).toString();
        item.location = map.value(QStringLiteral("location")).toString();
        item.explanation = map.value(QStringLiteral("explanation")).toString();
        if (map.contains(QStringLiteral("reveal")))
            item.revealURL = map.value(QStringLiteral("reveal")).toString();
        items.append(item);
    }
    AppState &s = state();
    // An unknown kind leaves every list unchanged.
    if (kind == QLatin1String("crumbs"))
        s.setCrumbItems(items);
    else if (kind == QLatin1String("downloads"))
        s.setDownloadItems(items);
    else if (kind == QLatin1String("leftovers"))
        s.setLeftoverItems(items);
    else if (kind == QLatin1String("backups"))
        s.setBackupItems(items);
}

void SweepFixture::setSweepableFindings(const QVariantList &list)
{
    FixtureHome &home = stateFixture().home;
    QList<CleanupItem> crumbs;
    QStringList failing;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        // m_made is never reset, so each file gets a new name across tests: sweepable1, sweepable2
        // and so on.
        const QString path = home.writeFile(home.homePath(QStringLiteral("Library/Caches/sweepable%1").arg(++m_made)),
                                            qint64(map.value(QStringLiteral("bytes")).toDouble()));
        crumbs.append(trashItem(map.value(QStringLiteral("id")).toString(), {path},
                                static_cast<Safety>(map.value(QStringLiteral("safety")).toInt())));
        if (map.value(QStringLiteral("fails")).toBool())
            failing.append(path);
    }
    stateFixture().removal->failFor(failing);
    state().setCrumbItems(crumbs);
    // Ticks what selectSafeSweepItems picks, as a finished scan would leave them.
    state().setSweepSelection(state().selectSafeSweepItems());
}

void SweepFixture::setScannedNow()
{
    state().setScannedAt(stateFixture().clock->now());
}

void SweepFixture::holdRemoval()
{
    auto gate = std::make_shared<Gate>();
    m_removalGate = gate;
    // The hook holds its own copy of the gate, so the gate outlives the reset of m_removalGate.
    // The default stop_token never asks to stop, so only open ends the wait.
    stateFixture().removal->setBeforeEach([gate](const QString &) { gate->wait(std::stop_token()); });
}

void SweepFixture::releaseRemoval()
{
    if (!m_removalGate)
        return;
    m_removalGate->open();
    m_removalGate.reset();
    stateFixture().removal->setBeforeEach({});
}

QStringList SweepFixture::trashedPaths()
{
    QStringList paths;
    const QList<QStringList> calls = stateFixture().removal->trashCalls();
    // Calls before the baseline belong to earlier tests and are skipped.
    for (qsizetype i = m_trashCallsBefore; i < calls.size(); ++i)
        paths += calls.at(i);
    return paths;
}

bool SweepFixture::exists(const QString &path) const
{
    // Qualified because an unqualified name here would find this member rather than the library's
    // free function.
    return tidwick::exists(path);
}

} // namespace tidwick::testing
