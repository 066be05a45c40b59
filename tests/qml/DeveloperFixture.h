#pragma once

#include "model/CleanupItem.h"

#include <QObject>
#include <QVariantList>

namespace tidwick::testing {

class ScreenFixture;

// What the developer screen's tests do beyond ScreenFixture (the context
// property `developer`): developer sections with real files and fake tools
// behind their items, and what the scanner and the tools were asked.
class DeveloperFixture : public QObject
{
    Q_OBJECT
public:
    explicit DeveloperFixture(ScreenFixture &screens);

    // The screen fixture's fresh start, with the Trash on, nothing ticked
    // and no tool held.
    Q_INVOKABLE void reset();

    // Sections as lists of { id, name, icon, subtitle, items }; each item
    // { id, name, bytes, safety (0 safe, 1 regenerates, 2 review), location,
    // lastUsed, place (a path to show; none when absent) } and how it goes:
    // `file: true` is a real file of `bytes` in the fixture home, which a
    // sweep moves, or `tool` is a clean-up command that "succeeds", "fails",
    // is "missing" or is "held" until releaseTool.
    // setScanResult is what the developer scanner answers once its gate
    // opens; setSections is what a finished scan left (safe items ticked).
    Q_INVOKABLE void setScanResult(const QVariantList &sections);
    Q_INVOKABLE void setSections(const QVariantList &sections);

    Q_INVOKABLE int scannerCalls() const;
    Q_INVOKABLE void releaseTool();
    Q_INVOKABLE bool exists(const QString &path) const;
    // The file behind an item made with `file: true`.
    Q_INVOKABLE QString pathOf(const QString &id) const;

private:
    QList<DevSection> sections(const QVariantList &list);
    CleanupItem item(const QVariantMap &map);
    QString tool(const QString &kind);

    ScreenFixture &m_screens;
    int m_tools = 0;
};

} // namespace tidwick::testing
