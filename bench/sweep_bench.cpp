// The sweep review with many findings: opening it, ticking a row, a group's
// check box, the presets, opening a row, and a rescan's lists arriving.
//   tidwick-bench-sweep [ITEMS]
#include "ScreenBench.h"

#include "state/AppState.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

QList<CleanupItem> findings(const QString &prefix, int count, int round = 0)
{
    QList<CleanupItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        CleanupItem item;
        item.id = prefix + QString::number(i);
        item.name = QStringLiteral("Finding %1").arg(i);
        item.bytes = qint64(1'000'000) * (count - i) + round;
        item.safety = Safety(i % 3);
        item.location = QStringLiteral("~/Library/Caches/%1").arg(item.id);
        item.explanation = QStringLiteral("What this finding is, in a sentence or two.");
        item.action = CleanupAction::trash({{QStringLiteral("/nowhere/") + item.id, item.bytes}});
        items.append(item);
    }
    return items;
}

// The four lists in the proportions a well-used home gives them.
struct Findings {
    QList<CleanupItem> crumbs, downloads, leftovers, backups;

    Findings(int count, int round)
        : crumbs(findings(QStringLiteral("crumb:"), count * 2 / 5, round)),
          downloads(findings(QStringLiteral("download:"), count / 5, round)),
          leftovers(findings(QStringLiteral("leftover:"), count * 3 / 10, round)),
          backups(findings(QStringLiteral("backup:"), count / 10, round))
    {
    }

    void storeIn(AppState &state) const
    {
        state.setCrumbItems(crumbs);
        state.setDownloadItems(downloads);
        state.setLeftoverItems(leftovers);
        state.setBackupItems(backups);
    }
};

// The first item of that name in the window, list rows included (a list's
// rows are its content's children only as items, not as objects).
QQuickItem *findItem(QQuickItem *under, const QString &objectName)
{
    for (QQuickItem *child : under->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// Emits a check box's or the control's own signal, as a click does.
void emitOn(bench::ScreenBench &screen, const char *objectName, const char *signal, const QVariant &value = {})
{
    QQuickItem *item = findItem(screen.window()->contentItem(), QString::fromLatin1(objectName));
    if (!item) {
        std::fprintf(stderr, "sweep bench: no %s on screen\n", objectName);
        std::exit(1);
    }
    const bool sent = value.isValid() ? QMetaObject::invokeMethod(item, signal, Q_ARG(QVariant, value))
                                      : QMetaObject::invokeMethod(item, signal);
    if (!sent)
        std::exit(1);
}

// The page in an otherwise empty window of a fresh process: every type it
// uses is made for the first time, the coldest opening there is.
int openInAnEmptyWindow(int argc, char **argv, int count)
{
    QGuiApplication app(argc, argv);
    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setScannedAt(state.now());
    Findings(count, 0).storeIn(state);
    state.setSweepSelection(state.selectSafeSweepItems());
    screen.show(QStringLiteral("Loader { objectName: \"page\"; anchors.fill: parent; active: false;"
                               " sourceComponent: Component { SweepReviewView {} } } Item"));
    QQuickItem *page = findItem(screen.window()->contentItem(), QStringLiteral("page"));
    if (!page)
        return 1;
    const bench::Gap gap = screen.measure([&] { page->setProperty("active", true); });
    bench::ScreenBench::report("sweep", qPrintable(QStringLiteral("opening in an empty window, %1 items").arg(count)),
                               gap);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::max(4, std::atoi(argv[1])) : 5000;
    if (!bench::ScreenBench::runApart([&] { return openInAnEmptyWindow(argc, argv, count); }))
        return 1;
    QGuiApplication app(argc, argv);

    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setScannedAt(state.now());  // no scan starts when the screen opens
    Findings(count, 0).storeIn(state);
    state.setSweepSelection(state.selectSafeSweepItems());

    const QString items = QStringLiteral("%1 items").arg(count);
    const auto report = [&](const char *step, const bench::Gap &gap) {
        bench::ScreenBench::report("sweep", qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(step), items)), gap);
    };
    // As in the app: the main window is up on the overview (its first frames
    // not counted), and the sidebar switches to the review.
    state.setSelection(SidebarItem::overview);
    screen.show(QStringLiteral("MainView"));
    // A measure runs on until its rows are made: the page is complete then.
    const auto opened = [&](const bench::Gap &gap) {
        QQuickItem *list = findItem(screen.window()->contentItem(), QStringLiteral("sweepList"));
        if (!list || list->property("count").toInt() == 0) {
            std::fprintf(stderr, "sweep bench: the page had no rows when the measure ended\n");
            std::exit(1);
        }
        return gap;
    };
    report("opening from the overview", opened(screen.measure([&] { state.setSelection(SidebarItem::sweep); })));
    state.setSelection(SidebarItem::overview);
    bench::ScreenBench::settle(300);
    report("opening again", opened(screen.measure([&] { state.setSelection(SidebarItem::sweep); })));
    report("ticking a row", screen.worstOf(5, [&] { emitOn(screen, "itemCheck", "action"); }));
    report("a group's check box", screen.worstOf(4, [&] { emitOn(screen, "groupCheck", "action"); }));
    report("preset All", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::all)); }));
    report("preset None", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::nothing)); }));
    report("preset Safe items", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::safe)); }));
    report("opening a row", screen.worstOf(4, [&] { state.toggleSweepItemExpanded(QStringLiteral("crumb:0")); }));
    const Findings rescan(count, 1);  // made beforehand: a scan makes them off the main thread
    report("a rescan's lists arriving", screen.measure([&] { rescan.storeIn(state); }));
    return 0;
}
