/*
 * Builds the developer screen's test data from QML maps: each section list becomes DevSection
 * values whose items are backed by a real file in the fixture home, by a small shell tool written
 * there, or by nothing at all. setScanResult hands the sections to the gated fake scanner, while
 * setSections puts them straight into the AppState and ticks the safe items. A held tool polls for
 * a flag file named "release-tool" in the fixture root. releaseTool creates that file and reset
 * removes it, so reset has to release first and let the sweep end before deleting it.
 */
#include "DeveloperFixture.h"

#include "ScreenFixture.h"
#include "state/SweepReview.h"
#include "state/SweepTally.h"
#include "statesupport/SweepItems.h"

#include <QFile>
#include <QTest>

namespace tidwick::testing {

DeveloperFixture::DeveloperFixture(ScreenFixture &screens)
    : m_screens(screens)
{
}

void DeveloperFixture::reset()
{
    // A held tool of the last test ends before anything is set anew.
    releaseTool();
    AppState &state = m_screens.state();
    // Waits up to 10 seconds; the released tool has to see the flag and exit before the flag is
    // removed below.
    if (!QTest::qWaitFor([&state] { return !state.isSweeping(); }, 10'000))
        qWarning("The last test's sweep is still running.");
    // Deleting the flag only after the sweep ended means the next test's held tools wait again
    // instead of exiting at once.
    QFile::remove(m_screens.stateFixture().home.rootPath(QStringLiteral("release-tool")));
    m_screens.reset();
    state.setAlwaysUseTrash(true);
    state.setDevSelection({});
}

QString DeveloperFixture::tool(const QString &kind)
{
    FixtureHome &home = m_screens.stateFixture().home;
    // m_tools is never reset, so every tool in the run gets its own path: tools/clean1,
    // tools/clean2 and so on.
    const QString path = home.rootPath(QStringLiteral("tools/clean%1").arg(++m_tools));
    // A "missing" tool is just a path where nothing was written.
    if (kind == QLatin1String("missing"))
        return path;
    if (kind == QLatin1String("fails"))
        return home.makeTool(path, "echo 'cannot clean' >&2\nexit 1");
    if (kind == QLatin1String("held")) {
        const QByteArray flag = QFile::encodeName(home.rootPath(QStringLiteral("release-tool")));
        // The flag path sits inside single quotes in the script, which checks for it every 0.05
        // seconds and exits 0 once it exists.
        return home.makeTool(path, "while [ ! -e '" + flag + "' ]; do sleep 0.05; done\nexit 0");
    }
    // Any other kind, "succeeds" included, gives a tool that exits 0 at once.
    return home.makeTool(path, "exit 0");
}

CleanupItem DeveloperFixture::item(const QVariantMap &map)
{
    FixtureHome &home = m_screens.stateFixture().home;
    const QString id = map.value(QStringLiteral("id")).toString();
    // QML numbers arrive as doubles, so 5e9 becomes 5000000000; an absent value gives 0.
    const qint64 bytes = qint64(map.value(QStringLiteral("bytes")).toDouble());
    const auto safety = static_cast<Safety>(map.value(QStringLiteral("safety")).toInt());
    CleanupItem made;
    // `file` is checked before `tool`, so an item with both becomes a real file.
    if (map.value(QStringLiteral("file")).toBool()) {
        made = trashItem(id, {home.writeFile(pathOf(id), bytes)}, safety);
    } else if (map.contains(QStringLiteral("tool"))) {
        made = commandItem(id, tool(map.value(QStringLiteral("tool")).toString()), bytes);
        // commandItem is given no safety, so it is set afterwards.
        made.safety = safety;
    } else {
        made = cleanupItem(id, bytes, safety);
    }
    // The name falls back to the id, and the location keeps whatever the constructor chose unless
    // the map gives one.
    made.name = map.value(QStringLiteral("name"), id).toString();
    made.location = map.value(QStringLiteral("location"), made.location).toString();
    made.lastUsed = map.value(QStringLiteral("lastUsed")).toString();
    // Only a present `place` gives revealURL a value, even if it is empty; otherwise it stays
    // nullopt.
    made.revealURL = map.contains(QStringLiteral("place"))
                         ? std::optional(map.value(QStringLiteral("place")).toString())
                         : std::nullopt;
    return made;
}

QList<DevSection> DeveloperFixture::sections(const QVariantList &list)
{
    QList<DevSection> result;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        DevSection section;
        section.id = map.value(QStringLiteral("id")).toString();
        // The name falls back to the id and the icon to "hammer".
        section.name = map.value(QStringLiteral("name"), section.id).toString();
        section.icon = map.value(QStringLiteral("icon"), QStringLiteral("hammer")).toString();
        section.subtitle = map.value(QStringLiteral("subtitle")).toString();
        for (const QVariant &item : map.value(QStringLiteral("items")).toList())
            section.items.append(this->item(item.toMap()));
        result.append(section);
    }
    return result;
}

void DeveloperFixture::setScanResult(const QVariantList &list)
{
    m_screens.fakes().setSections(sections(list));
}

void DeveloperFixture::setSections(const QVariantList &list)
{
    AppState &state = m_screens.state();
    state.setDevSections(sections(list));
    // Runs after setDevSections, because safeDevItems reads the sections just stored.
    state.setDevSelection(idsOf(state.safeDevItems()));
}

int DeveloperFixture::scannerCalls() const
{
    return m_screens.fakes().calls(GatedScanners::developer);
}

void DeveloperFixture::releaseTool()
{
    QFile flag(m_screens.stateFixture().home.rootPath(QStringLiteral("release-tool")));
    // An empty file is enough because the held script only checks that it exists. If the open
    // fails, held tools keep waiting.
    if (flag.open(QIODevice::WriteOnly))
        flag.close();
}

bool DeveloperFixture::exists(const QString &path) const
{
    return partPresent(path);
}

QString DeveloperFixture::pathOf(const QString &id) const
{
    QString name = id;
    // Replacing '/' and ':' keeps an id to one file name. For example "a/b:c" becomes
    // DerivedData/a_b_c, the same path item() writes for `file: true`.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
    return m_screens.stateFixture().home.homePath(QStringLiteral("Library/Developer/Xcode/DerivedData/") + name);
}

} // namespace tidwick::testing
