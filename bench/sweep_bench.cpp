// The sweep review with many findings: opening it, ticking a row, a group's
// check box, the presets, opening a row, and a rescan's lists arriving.
//   tidwick-bench-sweep [ITEMS]
#include "ScreenBench.h"

#include "state/AppState.h"

#include <QGuiApplication>
#include <QQuickItem>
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
void fill(AppState &state, int count, int round = 0)
{
    state.setCrumbItems(findings(QStringLiteral("crumb:"), count * 2 / 5, round));
    state.setDownloadItems(findings(QStringLiteral("download:"), count / 5, round));
    state.setLeftoverItems(findings(QStringLiteral("leftover:"), count * 3 / 10, round));
    state.setBackupItems(findings(QStringLiteral("backup:"), count / 10, round));
}

// Emits a check box's or the control's own signal, as a click does.
void emitOn(bench::ScreenBench &screen, const char *objectName, const char *signal, const QVariant &value = {})
{
    QQuickItem *item = screen.find(QString::fromLatin1(objectName));
    if (!item) {
        std::fprintf(stderr, "sweep bench: no %s on screen\n", objectName);
        std::exit(1);
    }
    const bool sent = value.isValid() ? QMetaObject::invokeMethod(item, signal, Q_ARG(QVariant, value))
                                      : QMetaObject::invokeMethod(item, signal);
    if (!sent)
        std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(4, std::atoi(argv[1])) : 5000;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setScannedAt(state.now());  // no scan starts when the screen opens
    fill(state, count);
    state.setSweepSelection(state.selectSafeSweepItems());
    state.setSelection(SidebarItem::sweep);

    const QString items = QStringLiteral("%1 items").arg(count);
    const auto report = [&](const char *step, const bench::Gap &gap) {
        bench::ScreenBench::report("sweep", qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(step), items)), gap);
    };
    report("opening", screen.measure([&] { screen.show(QStringLiteral("SweepReviewView")); }));
    report("ticking a row", screen.worstOf(5, [&] { emitOn(screen, "itemCheck", "action"); }));
    report("a group's check box", screen.worstOf(4, [&] { emitOn(screen, "groupCheck", "action"); }));
    report("preset All", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::all)); }));
    report("preset None", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::nothing)); }));
    report("preset Safe items", screen.measure([&] { emitOn(screen, "presets", "activated", int(SweepPreset::safe)); }));
    report("opening a row", screen.worstOf(4, [&] { state.toggleSweepItemExpanded(QStringLiteral("crumb:0")); }));
    report("a rescan's lists arriving", screen.measure([&] { fill(state, count, 1); }));
    return 0;
}
