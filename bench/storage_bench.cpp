// The storage map on a folder of 25 children of 20-odd children each (near
// the most a folder shows: 25 inner and 480 outer arcs): the pointer entering another
// wedge (every opacity re-computed and faded over 0.15 s), a click that opens
// a folder (the chart's fade-and-scale), and the centre's way back.
//   tidwick-bench-storage [ROUNDS]
#include "ScreenBench.h"

#include "design/SunburstChart.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

constexpr int fanOut = 25;

StorageNode leaf(const QString &name, qint64 bytes)
{
    StorageNode node;
    node.name = name;
    node.url = QStringLiteral("/bench/") + name;
    node.bytes = bytes;
    return node;
}

// 20 children of one size and 5 tiny ones: each of the 20 takes just over
// the smallest arc an outer ring draws when its parent is 1/25 of a circle.
StorageNode wideFolder(const QString &name, qint64 bytes)
{
    StorageNode node = leaf(name, bytes);
    const qint64 big = bytes / 20 * 99 / 100;
    for (int i = 0; i < 20; ++i)
        node.children.append(leaf(QStringLiteral("%1 %2").arg(name).arg(i), big));
    for (int i = 20; i < fanOut; ++i)
        node.children.append(leaf(QStringLiteral("%1 %2").arg(name).arg(i), (bytes - 20 * big) / 5));
    return node;
}

// 25 children of one size. The first goes `depth` - 1 levels deeper the
// same way; the others are wide folders. No ring can draw 625 outer arcs
// (each takes at least 0.012 rad), so this is near the most a folder
// shows: 25 inner and 480 outer arcs.
StorageNode folder(const QString &name, qint64 bytes, int depth)
{
    StorageNode node = leaf(name, bytes);
    const qint64 share = bytes / fanOut;
    for (int i = 0; i < fanOut; ++i) {
        const QString child = QStringLiteral("%1 %2").arg(name).arg(i);
        node.children.append(i == 0 && depth > 1 ? folder(child, share, depth - 1) : wideFolder(child, share));
    }
    return node;
}

QPoint windowPoint(SunburstChart *chart, const QString &id)
{
    return chart->mapToScene(chart->pointInside(id)).toPoint();
}

void keepWorst(bench::Gap &worst, const bench::Gap &gap)
{
    worst.longestMs = std::max(worst.longestMs, gap.longestMs);
    worst.longestBusyMs = std::max(worst.longestBusyMs, gap.longestBusyMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setStorageFolders({folder(QStringLiteral("Users"), 400'000'000'000, 3)});
    state.setStorageScannedAt(state.now());
    state.setStoragePath({QStringLiteral("Users")});
    QQuickWindow *window = screen.show(QStringLiteral("StorageMapView"));
    // The screen is the window's child, not its content item's.
    auto *chart = window->findChild<SunburstChart *>(QStringLiteral("chart"));
    auto *centre = window->findChild<QQuickItem *>(QStringLiteral("centre"));
    if (!chart || !centre)
        return 1;
    std::printf("%d arcs in view\n", chart->segmentCount());

    int wedge = 0;
    const bench::Gap hover = screen.worstOf(rounds, [&] {
        wedge = (wedge + 1) % 3;
        QTest::mouseMove(window, windowPoint(chart, chart->node().children.at(wedge).name));
    });
    bench::ScreenBench::report("storage", "hover another wedge", hover);

    const QStringList users{QStringLiteral("Users")};
    const QStringList deeper{QStringLiteral("Users"), QStringLiteral("Users 0")};
    bench::Gap drill;
    bench::Gap back;
    for (int round = 0; round < rounds; ++round) {
        state.setStoragePath(users);
        bench::ScreenBench::settle(800);
        keepWorst(drill, screen.measure([&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, windowPoint(chart, deeper.last()));
        }, 800));
        state.setStoragePath(deeper);
        bench::ScreenBench::settle(800);
        keepWorst(back, screen.measure([&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, centre->mapToScene(QPointF(58, 58)).toPoint());
        }, 800));
    }
    bench::ScreenBench::report("storage", "open a folder with an arc", drill);
    bench::ScreenBench::report("storage", "back with the centre", back);
    return 0;
}
